#!/usr/bin/env python3
"""The code's index: docs/index.md lists every source file of the project by folder with the purpose line that
opens it. Writes the page, or with --check fails when a file has no purpose line or the page is out of date.
Usage: docs_index.py <project folder> [--check]"""

import os
import re
import subprocess
import sys

FOLDERS = ('src', 'tests', 'bench', 'tools', 'scripts', 'cmake')
CODE_SUFFIXES = ('.h', '.cpp', '.py', '.sh', '.cmake')
PAGE = os.path.join('docs', 'index.md')
HEADING = """# Index of the code

Every source file by folder, with the line that opens it and says what it holds. Made by
`python3 scripts/docs_index.py .`; the suite's `check_docs_index` fails when a file has no such line or this page
is out of date. docs/architecture.md says how the folders depend on each other.
"""


def is_code(path):
    return path.endswith(CODE_SUFFIXES)


def tracked_files(root):
    """The project's files as git lists them, tracked or new and not ignored, in the folders the index covers."""
    try:
        listed = subprocess.run(['git', '-C', root, 'ls-files', '--cached', '--others', '--exclude-standard', '--',
                                 *FOLDERS], check=True, capture_output=True, text=True).stdout.split('\n')
    except (OSError, subprocess.CalledProcessError):
        # A copy of the sources without git: every file of the folders.
        listed = [os.path.relpath(os.path.join(folder, name), root)
                  for top in FOLDERS for folder, _, names in os.walk(os.path.join(root, top)) for name in names]
    return sorted(p for p in set(listed) if p and is_code(p) and os.path.isfile(os.path.join(root, p)))


def comment_lines(lines, marker):
    """The text of the comment lines that open a file, up to the first line that is not one."""
    text = []
    for line in lines:
        stripped = line.strip()
        if not stripped.startswith(marker):
            break
        text.append(stripped[len(marker):].strip())
    return text


def purpose(path):
    """The purpose line of a file: its opening comment (a docstring for Python), as one line; '' when none."""
    with open(path, encoding='utf-8') as source:
        lines = source.read().split('\n')
    if lines and lines[0].startswith('#!'):
        lines = lines[1:]
    if path.endswith('.py'):
        if lines and lines[0].startswith('"""'):
            docstring = []
            for line in lines:
                docstring.append(line.strip().strip('"').strip())
                if line.rstrip().endswith('"""') and (len(docstring) > 1 or line.strip() != '"""'):
                    break
            words = ' '.join(part for part in docstring if part)
        else:
            words = ' '.join(comment_lines(lines, '#'))
    elif path.endswith(('.h', '.cpp')):
        words = ' '.join(comment_lines(lines, '//'))
    else:
        words = ' '.join(comment_lines(lines, '#'))
    # The first sentence names what the file holds (up to its colon when it runs on); the rest of the opening
    # comment stays with the file.
    sentence = re.match(r'(.+?\.)(\s|$)', words)
    line = sentence.group(1) if sentence else words
    if len(line) > 160 and ': ' in line:
        line = line.split(': ')[0]
    return line.strip()


def index_page(root, files):
    """The page's text, and the files that have no purpose line."""
    page = [HEADING]
    missing = []
    folder = None
    for path in files:
        line = purpose(os.path.join(root, path))
        if not line:
            missing.append(path)
            continue
        here = os.path.dirname(path)
        if here != folder:
            folder = here
            page.append('\n## %s\n' % folder)
        page.append('- `%s`: %s' % (os.path.basename(path), line.replace('|', '\\|')))
    return '\n'.join(page) + '\n', missing


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != '--check'):
        print(__doc__.split('Usage: ')[1], file=sys.stderr)
        return 2
    root = argv[1]
    page, missing = index_page(root, tracked_files(root))
    for path in missing:
        print('%s: the file does not open with a line that says what it holds' % path, file=sys.stderr)
    target = os.path.join(root, PAGE)
    if len(argv) == 3:
        with open(target, encoding='utf-8') as written:
            current = written.read()
        if current != page:
            print('%s is out of date: run python3 scripts/docs_index.py .' % PAGE, file=sys.stderr)
            return 1
        return 1 if missing else 0
    with open(target, 'w', encoding='utf-8') as written:
        written.write(page)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
