#!/usr/bin/env python3
"""Finds Octave-only syntax in the MATLAB-language files that must run in
MATLAB too (and Octave's assert(observed, expected), which MATLAB reads as
a condition and a message), and prints each offending line as
file:line: what: text.

usage: matlab_subset.py SOURCE_ROOT [FILE...]

Without FILE arguments it scans inst/**/*.m (the %! blocks are Octave's own
and are comments to MATLAB), examples/*.m, bench/*.m and tests/octave/**/*.m.
A file whose first comment line says "Octave only" drives Octave's own test
runner, package manager or build: its calls of Octave's functions pass, but
its syntax is held to the common subset like every other file's (printf too,
which fprintf replaces everywhere). It exits 1 when it finds anything, 0
otherwise.

Only the code is read: comments and the contents of single-quoted strings
are skipped, so that a % or ! inside a format or a message is no offense.
"""

import os
import re
import sys

# Octave functions that MATLAB lacks (a name that the file itself defines
# or assigns is its own and passes).
OCTAVE_FUNCTIONS = [
    'printf', 'puts', 'fputs', 'fdisp', 'fflush', 'stdout', 'stderr', 'rows', 'columns',
    'ifelse', 'merge', 'postpad', 'prepad', 'print_usage', 'nthargout', 'isargout', 'vec',
    'lookup', 'tolower', 'toupper', 'toascii', 'isdigit', 'substr', 'rindex',
]

OCTAVE_KEYWORDS = [
    'endfunction', 'endif', 'endfor', 'endwhile', 'endswitch', 'end_try_catch',
    'end_unwind_protect', 'unwind_protect', 'unwind_protect_cleanup', 'until', 'endparfor',
    'endclassdef', 'endmethods', 'endproperties', 'endevents', 'endenumeration',
]

KEYWORDS = {
    'break', 'case', 'catch', 'classdef', 'continue', 'else', 'elseif', 'end', 'for',
    'function', 'global', 'if', 'otherwise', 'parfor', 'persistent', 'return', 'switch',
    'try', 'while',
}

PATTERNS = [
    (re.compile(r'!'), '"!" (use ~)'),
    (re.compile(r'\+\+|[\w)\]]--\s*($|[;,])|^\s*--\w'), 'increment or decrement operator'),
    (re.compile(r'(?<![=<>~!])(\.?[-+*/\\^|&]=)(?!=)'), 'compound assignment'),
    (re.compile(r'\*\*'), '"**" (use ^)'),
    (re.compile(r'\b(' + '|'.join(OCTAVE_KEYWORDS) + r')\b'), 'Octave keyword'),
    (re.compile(r'[)\]]\(|[)\]]\{'), 'indexing the result of a call or of an index'),
]

FUNCTION_CALL = re.compile(r'(?<![.\w])(' + '|'.join(OCTAVE_FUNCTIONS) + r')\b(?!\s*=[^=])')

VALUE_END = re.compile(r"[\w)\]}'.]")


def octave_only(text):
    """True when the file's first comment line says it is Octave only."""
    for line in text.splitlines():
        s = line.strip()
        if s.startswith('%') or s.startswith('#'):
            return re.search(r'\boctave[ -]only\b', s, re.IGNORECASE) is not None
    return False


class Scanner:
    """Splits a file into the code of each line, with comments dropped and
    each string literal replaced by a placeholder; notes the Octave-only
    lexical forms (double-quoted strings, # comments) on the way."""

    def __init__(self):
        self.depth = []  # brackets open across lines: '[', '{', '('
        self.in_block = 0

    def line(self, text):
        """Returns (code, problems) for one line."""
        problems = []
        s = text.strip()
        if s in ('%{', '#{'):
            if s == '#{':
                problems.append('"#" comment (use %)')
            self.in_block += 1
            return '', problems
        if self.in_block:
            if s in ('%}', '#}'):
                self.in_block -= 1
            return '', problems
        out = []
        i = 0
        n = len(text)
        while i < n:
            c = text[i]
            if c == '%' or text.startswith('...', i):
                break
            if c == '#':
                problems.append('"#" comment (use %)')
                break
            if c == '"':
                problems.append('double-quoted string (use single quotes)')
                i = self.skip_double(text, i)
                out.append("'s'")
                continue
            if c == "'" and self.starts_string(''.join(out)):
                j = i + 1
                while j < n:
                    if text[j] == "'":
                        if j + 1 < n and text[j + 1] == "'":
                            j += 2
                            continue
                        break
                    j += 1
                out.append("'s'")
                i = j + 1
                continue
            if c in '[{(':
                self.depth.append(c)
            elif c in ']})':
                if self.depth:
                    self.depth.pop()
            out.append(c)
            i += 1
        return ''.join(out), problems

    @staticmethod
    def skip_double(text, i):
        j = i + 1
        while j < len(text):
            if text[j] == '\\':
                j += 2
                continue
            if text[j] == '"':
                if j + 1 < len(text) and text[j + 1] == '"':
                    j += 2
                    continue
                return j + 1
            j += 1
        return j

    def starts_string(self, before):
        """A quote right after a value is a transpose; after an operator,
        an opening bracket or a keyword, or after a space between the
        elements of [] or {}, it opens a string."""
        stripped = before.rstrip()
        if not stripped:
            return True
        if stripped == before:
            return not VALUE_END.match(before[-1])
        if self.depth and self.depth[-1] in '[{':
            return True
        m = re.search(r'[A-Za-z_]\w*$', stripped)
        if m:
            return m.group(0) in KEYWORDS
        return not VALUE_END.match(stripped[-1])


def own_names(code_lines):
    """Names a file defines as functions or assigns as variables."""
    names = set()
    for code in code_lines:
        m = re.match(r'\s*function\b(.*)', code)
        if m:
            names.update(re.findall(r'[A-Za-z_]\w*', m.group(1)))
            continue
        m = re.match(r'\s*\[([^\]]*)\]\s*=(?!=)', code)
        if m:
            names.update(re.findall(r'[A-Za-z_]\w*', m.group(1)))
        m = re.match(r'\s*([A-Za-z_]\w*)\s*(\([^=]*\))?\s*=(?!=)', code)
        if m:
            names.add(m.group(1))
        m = re.match(r'\s*for\s+\(?\s*([A-Za-z_]\w*)', code)
        if m:
            names.add(m.group(1))
    return names


ASSERT = re.compile(r'(?<![.\w])assert\s*\(')


def assert_with_value(codes, k):
    """True when an assert call that starts on line k has a second argument
    that is not a string: Octave's assert(observed, expected[, tol]), which
    MATLAB reads as assert(condition, message)."""
    for m in ASSERT.finditer(codes[k]):
        text = codes[k][m.end():]
        j = k
        depth = 1
        args = ['']
        i = 0
        while depth:
            if i == len(text):
                j += 1
                if j >= len(codes) or j > k + 20:
                    break
                text = codes[j]
                i = 0
                continue
            c = text[i]
            if c in '([{':
                depth += 1
            elif c in ')]}':
                depth -= 1
            if depth == 1 and c == ',':
                args.append('')
            elif depth:
                args[-1] += c
            i += 1
        if len(args) > 1 and args[1].strip() != "'s'":
            return True
    return False


def check_file(path, shown):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    lines = text.splitlines()
    own_host = octave_only(text)
    scanner = Scanner()
    scanned = []
    for line in lines:
        if line.lstrip().startswith('%!'):
            scanned.append(('', []))
        else:
            scanned.append(scanner.line(line))
    codes = [code for code, _ in scanned]
    names = own_names(codes)
    found = 0
    for k, (code, problems) in enumerate(scanned):
        problems = list(problems)
        for pattern, what in PATTERNS:
            if pattern.search(code):
                problems.append(what)
        for m in FUNCTION_CALL.finditer(code):
            if m.group(1) not in names and not (own_host and m.group(1) != 'printf'):
                problems.append('Octave-only function ' + m.group(1))
        if 'assert' not in names and assert_with_value(codes, k):
            problems.append("Octave's assert(observed, expected) (use expect_near)")
        if problems:
            print('%s:%d: %s: %s' % (shown, k + 1, '; '.join(dict.fromkeys(problems)),
                                     lines[k].strip()))
            found += 1
    return found


def candidates(root):
    files = []
    for folder, recursive in (('inst', True), ('examples', False), ('bench', False),
                              (os.path.join('tests', 'octave'), True)):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        if recursive:
            for dirpath, _, names in os.walk(base):
                files += [os.path.join(dirpath, n) for n in names if n.endswith('.m')]
        else:
            files += [os.path.join(base, n) for n in os.listdir(base) if n.endswith('.m')]
    return sorted(files)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    root = argv[1]
    files = argv[2:] if len(argv) > 2 else candidates(root)
    found = 0
    for path in files:
        shown = os.path.relpath(path, root)
        found += check_file(path, shown)
    print('matlab_subset: %d files scanned, %d lines in Octave-only syntax' % (len(files), found))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
