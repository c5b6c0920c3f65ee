#!/usr/bin/env python3
"""Test font check: every ctest entry of the build draws with the build's own fonts (FONTCONFIG_FILE in its
environment, cmake/TavorinTestFonts.cmake), except those labelled machine-fonts, which use the machine's on
purpose. Usage: check_test_fonts.py <ctest> <build folder>"""

import json
import subprocess
import sys


def entries_without_fonts(tests):
    missing = []
    for test in tests:
        properties = {p['name']: p['value'] for p in test.get('properties', [])}
        if 'machine-fonts' in properties.get('LABELS', []):
            continue
        if not any(v.startswith('FONTCONFIG_FILE=') for v in properties.get('ENVIRONMENT', [])):
            missing.append(test['name'])
    return missing


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, '--show-only=json-v1'], cwd=build, check=True, capture_output=True, text=True)
    missing = entries_without_fonts(json.loads(listing.stdout)['tests'])
    for name in missing:
        print(f'{name}: no FONTCONFIG_FILE in its environment (add TAVORIN_TEST_ENVIRONMENT)')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
