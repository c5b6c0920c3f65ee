#!/usr/bin/env python3
"""Mutation check of a change: flips each comparison and boundary operator and drops each `+ 1`/`- 1` in the
changed lines of src/ one at a time, rebuilds what that needs, runs the tests of the changed file's library (code
tested through another library's tests needs --tests), and lists the mutants that no test kills. Slow by nature:
run it by hand on a change, never in the test command. Its build folder is build-mutate unless named.
Usage: mutate.py [--base REV] [--build FOLDER] [--paths PATH...] [--tests REGEX] [--jobs N] [--dry-run]"""

import argparse
import os
import re
import subprocess
import sys

# Binary operators stand between blanks in this code (clang-format), which tells them from template brackets,
# shifts and arrows.
FLIPS = {' < ': ' <= ', ' <= ': ' < ', ' > ': ' >= ', ' >= ': ' > ', ' == ': ' != ', ' != ': ' == '}
OPERATOR = re.compile(r' (?:<=|>=|==|!=|<|>) | [+-] 1\b')
STRING = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')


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


def library_of(path):
    """The library folder of a source under src/ (src/data/bookings/X.cpp -> data/bookings)."""
    return os.path.dirname(path)[len('src/'):]


def test_target(library):
    return 'test_' + library.replace('/', '_')


def apply(path, mutant):
    number, column, original, replacement = mutant
    with open(path, encoding='utf-8') as source:
        text = source.read()
    lines = text.split('\n')
    line = lines[number - 1]
    lines[number - 1] = line[:column] + replacement + line[column + len(original):]
    with open(path, 'w', encoding='utf-8') as source:
        source.write('\n'.join(lines))
    return text


def survives(build, target, tests, jobs):
    """None when the mutant does not build, else whether every test of the library passes with it."""
    if run(['cmake', '--build', build, '--target', target, '--', '-j', str(jobs)]).returncode != 0:
        return None
    return run(['ctest', '--test-dir', build, '-R', tests, '-j', str(jobs), '--timeout', '600',
                '--no-tests=error']).returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--base', default='HEAD', help='the change is what came since this revision')
    parser.add_argument('--build', default='build-mutate', help='the build folder, configured when new')
    parser.add_argument('--paths', nargs='*', help='mutate every line of the sources under these paths')
    parser.add_argument('--tests', help='the ctest names to run (default: the changed library\'s test program)')
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('--dry-run', action='store_true', help='list the mutants without building')
    options = parser.parse_args()

    if not options.dry_run and not os.path.exists(os.path.join(options.build, 'CMakeCache.txt')):
        subprocess.run(['cmake', '-S', '.', '-B', options.build, '-G', 'Ninja', '-DTAVORIN_BUILD_TESTS=ON'],
                       check=True, stdout=subprocess.DEVNULL)
    survivors, killed, unbuilt = [], 0, 0
    for path, numbers in sorted(changed_lines(options.base, options.paths).items()):
        library = library_of(path)
        target = test_target(library)
        tests = options.tests or '^%s/' % re.escape(target)
        # A mutant that does not build says nothing when nothing builds.
        if not options.dry_run and survives(options.build, target, tests, options.jobs) is not True:
            print('%s: %s does not build or fails its tests before any mutant' % (path, target), file=sys.stderr)
            return 2
        for mutant in mutants(path, numbers):
            number, column, original, replacement = mutant
            label = '%s:%d:%d: "%s" -> "%s"' % (path, number, column + 2, original.strip(), replacement.strip())
            if options.dry_run:
                print(label)
                continue
            saved = apply(path, mutant)
            try:
                verdict = survives(options.build, target, tests, options.jobs)
            finally:
                with open(path, 'w', encoding='utf-8') as source:
                    source.write(saved)
            if verdict is None:
                unbuilt += 1
            elif verdict:
                survivors.append(label)
                print('survived: ' + label, flush=True)
            else:
                killed += 1
    if options.dry_run:
        return 0
    # Leave the build as the sources are.
    run(['cmake', '--build', options.build, '--', '-j', str(options.jobs)])
    print('%d killed, %d did not build, %d survived' % (killed, unbuilt, len(survivors)))
    for label in survivors:
        print(label)
    return 1 if survivors else 0


if __name__ == '__main__':
    sys.exit(main())
