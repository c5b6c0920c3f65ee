"""Self-test of docs_index.py on a tiny git tree: purpose lines found in each kind of file, a file without one
and a page out of date both fail the check."""

import os
import subprocess
import tempfile
import unittest

import docs_index

FILES = {
    'src/ui/Button.h': '// A push button. It clicks.\n#pragma once\n',
    'src/ui/Button.cpp': '// The push button\'s clicks: pressed and released.\n#include "ui/Button.h"\n',
    'scripts/run.sh': '#!/usr/bin/env bash\n# Starts the program.\n# Usage: run.sh\n',
    'scripts/check.py': '#!/usr/bin/env python3\n"""Checks a tree\nof files. Usage: check.py"""\n',
}


class DocsIndexTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ['rm', '-rf', root])
        subprocess.run(['git', 'init', '-q', root], check=True)
        os.makedirs(os.path.join(root, 'docs'))
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as file:
                file.write(text)
        return root

    def test_the_page_lists_each_file_under_its_folder_with_its_first_sentence(self):
        root = self.tree(FILES)
        self.assertEqual(docs_index.main(['docs_index.py', root]), 0)
        self.assertEqual(docs_index.main(['docs_index.py', root, '--check']), 0)
        with open(os.path.join(root, 'docs', 'index.md'), encoding='utf-8') as page:
            text = page.read()
        self.assertIn('## src/ui\n\n- `Button.cpp`: The push button\'s clicks: pressed and released.\n', text)
        self.assertIn('- `Button.h`: A push button.\n', text)
        self.assertIn('- `run.sh`: Starts the program.\n', text)
        self.assertIn('- `check.py`: Checks a tree of files.\n', text)

    def test_a_file_without_a_purpose_line_or_a_page_out_of_date_fails_the_check(self):
        root = self.tree(FILES)
        docs_index.main(['docs_index.py', root])
        with open(os.path.join(root, 'src', 'ui', 'Label.h'), 'w', encoding='utf-8') as file:
            file.write('// A label.\n')
        self.assertEqual(docs_index.main(['docs_index.py', root, '--check']), 1)
        docs_index.main(['docs_index.py', root])
        self.assertEqual(docs_index.main(['docs_index.py', root, '--check']), 0)
        with open(os.path.join(root, 'src', 'ui', 'Edit.h'), 'w', encoding='utf-8') as file:
            file.write('#pragma once\n')
        self.assertEqual(docs_index.main(['docs_index.py', root, '--check']), 1)


if __name__ == '__main__':
    unittest.main()
