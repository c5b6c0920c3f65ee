"""Self-test of the build's header check (cmake/TavorinHeaderCheck.cmake) on a tiny project: a library with a
header that compiles on its own and one that leans on its includer's includes."""

import os
import re
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CMAKE = os.environ.get('CMAKE_COMMAND', 'cmake')
NINJA = os.environ.get('CMAKE_MAKE_PROGRAM', 'ninja')

PROJECT = f'''cmake_minimum_required(VERSION 3.25)
project(HeaderCheckSelfTest LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
add_library(shapes STATIC Area.cpp Area.h Square.h)
target_include_directories(shapes PUBLIC ${{PROJECT_SOURCE_DIR}})
include({ROOT}/cmake/TavorinHeaderCheck.cmake)
tavorin_check_headers(shapes)
'''

FILES = {
    'Area.h': '#pragma once\n#include <string>\nstruct Area { std::string unit; };\n',
    # Compiles only after Area.h: Area.cpp includes that first.
    'Square.h': '#pragma once\nstruct Square { Area area; };\n',
    'Area.cpp': '#include "Area.h"\n#include "Square.h"\nSquare unit;\n',
}


class HeaderCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.folder.name, 'source')
        self.build = os.path.join(self.folder.name, 'build')
        os.mkdir(self.source)
        self.write('CMakeLists.txt', PROJECT)
        for name, text in FILES.items():
            self.write(name, text)
        subprocess.run([CMAKE, '-S', self.source, '-B', self.build, '-G', 'Ninja',
                        f'-DCMAKE_MAKE_PROGRAM={NINJA}'], check=True, capture_output=True)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.source, name), 'w', encoding='utf-8') as file:
            file.write(text)

    def checks(self):
        """Builds the header checks and answers ninja's output and the headers it checked."""
        result = subprocess.run([NINJA, '-C', self.build, '-k', '0', 'shapes_headers'], capture_output=True,
                                text=True)
        checked = re.findall(r'Checking that (\S+) compiles on its own', result.stdout)
        return result, checked

    def test_fails_on_a_header_that_leans_on_its_includer_and_checks_again_only_what_changed(self):
        result, checked = self.checks()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('FAILED: ', result.stdout)
        self.assertIn('Square.h', result.stdout)
        self.assertIn("'Area'", result.stdout)
        self.assertEqual(len(checked), 2)
        self.assertTrue(os.path.exists(os.path.join(self.build, 'headers', 'Area.h.ok')))

        self.write('Square.h', '#pragma once\n#include "Area.h"\nstruct Square { Area area; };\n')
        result, checked = self.checks()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(checked, ['Square.h'])
        self.assertIn('no work to do', self.checks()[0].stdout)

        # A header that another includes is checked again with it.
        os.utime(os.path.join(self.source, 'Area.h'))
        self.assertEqual(sorted(self.checks()[1]), ['Area.h', 'Square.h'])


if __name__ == '__main__':
    unittest.main()
