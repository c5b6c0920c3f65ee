#!/usr/bin/env python3
"""Mutation check of a change: flips each comparison and boundary operator and drops each `+ 1`/`- 1` in the
changed lines of src/ one at a time, rebuilds what that needs, runs the test program of the changed file's library
(or those --programs names), and lists the mutants that no test kills. Slow by nature: run it by hand on a change,
never in the test command. A run's survivors, saved to a file, can be tried again with --only against the test
programs of the libraries above (--programs), which tells a gap in the library's own tests from one in all.
Each lane is a copy of the work tree with a build folder of its own (under the folder --build names), so that
lanes run side by side and the work tree itself never holds a mutant. The mutated libraries compile one file at a
time there (TAVORIN_UNBATCHED_TARGETS): a mutant recompiles its one file, not its batch of sixteen. Their lists
check every index (TAVORIN_CHECKED_TARGETS): a loop run once too often stops the tests instead of reading past the
end unseen.
Usage: mutate.py [--base REV] [--paths PATH...] [--only FILE] [--programs NAME...] [--lanes N] [--jobs N]
                 [--test-jobs N] [--build FOLDER] [--dry-run]"""

import argparse
import os
import queue
import re
import subprocess
import sys
import threading
import time

# Binary operators stand between blanks in this code (clang-format), which tells them from template brackets,
# shifts and arrows.
FLIPS = {' < ': ' <= ', ' <= ': ' < ', ' > ': ' >= ', ' >= ': ' > ', ' == ': ' != ', ' != ': ' == '}
OPERATOR = re.compile(r' (?:<=|>=|==|!=|<|>) | [+-] 1\b')
STRING = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')
# A mutant that loops for ever is killed by the time limit: this many times what the tests took before any mutant,
# and never less than a minute.
TIMEOUT_FACTOR = 3
LEAST_TIMEOUT = 60


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def changed_lines(base, paths):
    """{file: set of line numbers} of the C++ sources under src/ that the change since base adds or alters; with
    paths, every line of the sources under them."""
    if paths:
        files = run(['git', 'ls-files', '--', *paths]).stdout.split()
        lines = {}
        for path in files:
            if path.startswith('src/') and path.endswith(('.cpp', '.h')):
                with open(path, encoding='utf-8') as source:
                    lines[path] = set(range(1, source.read().count('\n') + 2))
        return lines
    diff = run(['git', 'diff', '-U0', base, '--', 'src/']).stdout
    lines, path = {}, None
    for line in diff.split('\n'):
        if line.startswith('+++ '):
            name = line[4:]
            path = name[2:] if name.startswith('b/') and name.endswith(('.cpp', '.h')) else None
        elif path and line.startswith('@@'):
            start, _, count = re.match(r'@@ -\S+ \+(\d+)(,(\d+))? @@', line).groups()
            first, number = int(start), int(count) if count is not None else 1
            lines.setdefault(path, set()).update(range(first, first + number))
    return lines


def mutants(path, numbers):
    """(line number, column, original, replacement) for every operator on the given lines, comments and string
    literals left alone."""
    with open(path, encoding='utf-8') as source:
        text = source.read().split('\n')
    found = []
    for number in sorted(numbers):
        if number > len(text):
            continue
        line = text[number - 1]
        code = STRING.sub(lambda literal: ' ' * len(literal.group()), line.split('//')[0])
        if code.lstrip().startswith(('#', '*', '/*')):
            continue
        for match in OPERATOR.finditer(code):
            original = match.group()
            replacement = FLIPS.get(original, '')
            found.append((number, match.start(), original, replacement))
    return found


def declared_target(cmake_file, function, fallback):
    """The target that the folder's CMakeLists.txt declares with the given helper (tavorin_library, tavorin_test),
    or the fallback when it declares none."""
    if os.path.exists(cmake_file):
        with open(cmake_file, encoding='utf-8') as lists:
            found = re.search(function + r'\((\w+)', lists.read())
        if found:
            return found.group(1)
    return fallback


def library_of(path):
    """The library folder of a source under src/ (src/data/bookings/X.cpp -> data/bookings)."""
    return os.path.dirname(path)[len('src/'):]


def library_target(library):
    return declared_target(os.path.join('src', library, 'CMakeLists.txt'), 'tavorin_library',
                           library.replace('/', '_'))


def test_target(library):
    return declared_target(os.path.join('tests', library, 'CMakeLists.txt'), 'tavorin_test',
                           'test_' + library.replace('/', '_'))


def project_files():
    """The work tree's files that a build reads: tracked or new, the ignored left out (build folders)."""
    listed = run(['git', 'ls-files', '-z', '--cached', '--others', '--exclude-standard']).stdout
    return sorted(path for path in set(listed.split('\0')) if path and os.path.isfile(path))


class Lane:
    """A copy of the work tree and its build folder, named build as in the work tree, so that the compiler cache
    finds what other builds compiled."""

    def __init__(self, folder, jobs, test_jobs):
        self.source = os.path.abspath(folder)
        self.build = os.path.join(self.source, 'build')
        self.jobs = jobs
        self.test_jobs = test_jobs
        self.checked = set()
        self.timeout = LEAST_TIMEOUT
        self.test_seconds = 0.0

    def copy(self, files):
        """Brings the copy to the work tree's files, rewriting only those that differ, so that the build redoes
        only what changed since the last run."""
        wanted = set(files)
        for path in files:
            with open(path, 'rb') as original:
                content = original.read()
            target = os.path.join(self.source, path)
            if os.path.exists(target):
                with open(target, 'rb') as copied:
                    if copied.read() == content:
                        continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, 'wb') as copied:
                copied.write(content)
        for folder, subfolders, names in os.walk(self.source):
            relative = os.path.relpath(folder, self.source)
            if relative == '.':
                subfolders[:] = [name for name in subfolders if not name.startswith('build')]
            for name in names:
                path = os.path.normpath(os.path.join(relative, name))
                if path not in wanted:
                    os.remove(os.path.join(folder, name))

    def configure(self, unbatched):
        subprocess.run(['cmake', '-S', self.source, '-B', self.build, '-G', 'Ninja', '-DTAVORIN_BUILD_TESTS=ON',
                        '-DTAVORIN_UNBATCHED_TARGETS=' + ';'.join(sorted(unbatched)),
                        '-DTAVORIN_CHECKED_TARGETS=' + ';'.join(sorted(unbatched))],
                       check=True, stdout=subprocess.DEVNULL)

    def survives(self, programs):
        """None when the tree does not build, else whether every test of the programs passes."""
        if run(['cmake', '--build', self.build, '--target', *programs, '--', '-j', str(self.jobs)]).returncode != 0:
            return None
        tests = '^(%s)/' % '|'.join(re.escape(program) for program in programs)
        # The first failure decides: the rest of the tests need not run.
        environment = dict(os.environ, GTEST_FAIL_FAST='1')
        started = time.monotonic()
        passed = run(['ctest', '--test-dir', self.build, '-R', tests, '-j', str(self.test_jobs), '--timeout',
                      str(self.timeout), '--no-tests=error', '--stop-on-failure'], env=environment).returncode == 0
        self.test_seconds = time.monotonic() - started
        return passed

    def try_mutant(self, path, mutant, programs):
        number, column, original, replacement = mutant
        file = os.path.join(self.source, path)
        with open(file, encoding='utf-8') as source:
            saved = source.read()
        lines = saved.split('\n')
        line = lines[number - 1]
        lines[number - 1] = line[:column] + replacement + line[column + len(original):]
        try:
            with open(file, 'w', encoding='utf-8') as source:
                source.write('\n'.join(lines))
            return self.survives(programs)
        finally:
            with open(file, 'w', encoding='utf-8') as source:
                source.write(saved)


def label_of(path, mutant):
    number, column, original, replacement = mutant
    return '%s:%d:%d: "%s" -> "%s"' % (path, number, column + 2, original.strip(), replacement.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--base', default='HEAD', help='the change is what came since this revision')
    parser.add_argument('--paths', nargs='*', help='mutate every line of the sources under these paths')
    parser.add_argument('--only', help='a file of mutants as a run lists them: only those are tried')
    parser.add_argument('--programs', nargs='*', help='the test programs to run (default: the library\'s own)')
    parser.add_argument('--lanes', type=int, default=2, help='mutants built and tested side by side')
    parser.add_argument('--jobs', type=int, default=1, help='compile jobs of each lane')
    parser.add_argument('--test-jobs', type=int, default=2, help='test processes of each lane')
    parser.add_argument('--build', default='build-mutate', help='the folder of the lanes, made when new')
    parser.add_argument('--dry-run', action='store_true', help='list the mutants without building')
    options = parser.parse_args()

    work = [(path, mutant) for path, numbers in sorted(changed_lines(options.base, options.paths).items())
            for mutant in mutants(path, numbers)]
    if options.only:
        with open(options.only, encoding='utf-8') as listed:
            wanted = listed.read()
        work = [(path, mutant) for path, mutant in work if label_of(path, mutant) in wanted]
    if options.dry_run:
        for path, mutant in work:
            print(label_of(path, mutant))
        return 0
    libraries = {library_of(path) for path, _ in work}
    unbatched = {library_target(library) for library in libraries}
    files = project_files()
    lanes = [Lane(os.path.join(options.build, 'lane%d' % number), options.jobs, options.test_jobs)
             for number in range(options.lanes)]
    for lane in lanes:
        lane.copy(files)
        lane.configure(unbatched)

    pending = queue.Queue()
    for item in work:
        pending.put(item)
    survivors, counts, failures = [], {'killed': 0, 'unbuilt': 0}, []
    lock = threading.Lock()

    def serve(lane):
        while not failures:
            try:
                path, mutant = pending.get_nowait()
            except queue.Empty:
                return
            library = library_of(path)
            programs = options.programs or [test_target(library)]
            # A mutant that does not build says nothing when nothing builds.
            if library not in lane.checked:
                lane.timeout = 3600
                if lane.survives(programs) is not True:
                    failures.append('%s: does not build or fails its tests before any mutant' % ' '.join(programs))
                    return
                lane.checked.add(library)
                lane.timeout = max(LEAST_TIMEOUT, int(TIMEOUT_FACTOR * lane.test_seconds))
            started = time.monotonic()
            verdict = lane.try_mutant(path, mutant, programs)
            seconds = time.monotonic() - started
            word = {None: 'did not build', True: 'survived', False: 'killed'}[verdict]
            with lock:
                if verdict is None:
                    counts['unbuilt'] += 1
                elif verdict:
                    survivors.append((path, mutant))
                else:
                    counts['killed'] += 1
                print('%s (%.0f s): %s' % (word, seconds, label_of(path, mutant)), flush=True)

    started = time.monotonic()
    threads = [threading.Thread(target=serve, args=(lane,)) for lane in lanes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        print(failures[0], file=sys.stderr)
        return 2
    seconds = time.monotonic() - started
    print('%d mutants in %.0f s (%.1f s each): %d killed, %d did not build, %d survived'
          % (len(work), seconds, seconds / max(1, len(work)), counts['killed'], counts['unbuilt'], len(survivors)))
    for path, mutant in sorted(survivors):
        print(label_of(path, mutant))
    return 1 if survivors else 0


if __name__ == '__main__':
    sys.exit(main())
