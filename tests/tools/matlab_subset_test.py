#!/usr/bin/env python3
"""Cases of tools/matlab_subset.py: each Octave-only form found on its line,
the common forms that resemble them passed, and the files it reads."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, '..', '..', 'tools', 'matlab_subset.py')

# One line of code each, and the kind the check must name (None: passes).
CASES = [
    ('y = "text";', 'double-quoted string'),
    ("if a != b, end", '"!"'),
    ('ok = !isempty(x);', '"!"'),
    ('x += 1;', 'compound assignment'),
    ('x -= 1;', 'compound assignment'),
    ('x .*= 2;', 'compound assignment'),
    ('k++;', 'increment'),
    ('k--;', 'increment'),
    ('y = x ** 2;', '"**"'),
    ('y = 1;  # note', '"#" comment'),
    ("printf('%d\\n', 3);", 'function printf'),
    ('n = rows(A);', 'function rows'),
    ('n = columns(A);', 'function columns'),
    ('fflush(stdout);', 'function fflush'),
    ("puts('a');", 'function puts'),
    ("fdisp(stdout, x);", 'function fdisp'),
    ('v = ifelse(c, 1, 2);', 'function ifelse'),
    ('v = merge(c, 1, 2);', 'function merge'),
    ('v = postpad(x, 4);', 'function postpad'),
    ('print_usage();', 'function print_usage'),
    ('b = nthargout(2, @max, x);', 'function nthargout'),
    ('endfunction', 'Octave keyword'),
    ('endif', 'Octave keyword'),
    ('endfor', 'Octave keyword'),
    ('endwhile', 'Octave keyword'),
    ('end_try_catch', 'Octave keyword'),
    ('unwind_protect', 'Octave keyword'),
    ('v = f(x)(2);', 'indexing the result'),
    ('v = f(x){2};', 'indexing the result'),
    ('assert(f(x), [1 2]);', "Octave's assert"),
    ('assert(f(x), g(x), 1e-12);', "Octave's assert"),
    ('assert(f(x), ...\n         [1 2]);', "Octave's assert"),
    ("s = 'it''s 100% done! #1 \"q\" x += 1';", None),
    ("t = a';  u = [a' 'str'];  w = {x 'y'};  z = a.';", None),
    ("v = x' * y';  r = s(1:end)';  q = [1 2]';", None),
    ('k = ~a;  m = a ~= b;  n = a <= b;  o = a >= b;  p = a == b;', None),
    ('j = 1 - -2;  j = a--b;  w = c{1}(2);  s = st(2).f;', None),
    ("fprintf('%d\\n', 3);  s = sprintf('%d', 3);", None),
    ("x = 1;  % a comment with \"quotes\", ! and #", None),
    ("[~, col] = ismember(e, E, 'rows');", None),
    ('rows = 3;  n = rows + 1;', None),
    ("case 'x'", None),
    ("assert(all(found));  assert(ok, 'x:y', 'message %d', 3);", None),
    ("names{end + 1} = 'x';  g = @(t) t';", None),
]


def run(root, *files):
    p = subprocess.run([sys.executable, TOOL, root] + list(files), capture_output=True, text=True)
    return p.returncode, p.stdout


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        for k, (code, kind) in enumerate(CASES):
            path = os.path.join(root, 'case%d.m' % k)
            with open(path, 'w') as f:
                f.write('function case%d()\n  %s\nend\n' % (k, code))
            status, out = run(root, path)
            found = [line for line in out.splitlines() if line.startswith('case%d.m:' % k)]
            if kind is None:
                ok = status == 0 and not found
            else:
                ok = status == 1 and len(found) == 1 and found[0].startswith('case%d.m:2:' % k) \
                    and kind in found[0]
            if not ok:
                failed += 1
                print('FAIL %r: expected %s, got status %d:\n%s' % (code, kind or 'no finding',
                                                                     status, out))

        # The files read without arguments: inst/ (not the %! blocks),
        # examples/, bench/ and tests/octave/; nothing else. An Octave-only
        # file may call Octave's functions, not printf, and keeps the syntax.
        files = {
            'inst/@cls/m.m': 'function m()\n  x = 1;\nend\n%!test\n%! assert (1 != 2)\n',
            'inst/bad.m': 'function bad()\n  x = "a";\nend\n',
            'examples/bad.m': 'x = "a";\n',
            'bench/bad.m': 'printf("a");\n',
            'tests/octave/support/bad.m': 'function bad()\n  x += 1;\nend\n',
            'tests/octave/own.m': 'function own()\n  % Octave only: uses test.\n  fflush(stdout);\nend\n',
            'tests/octave/ownbad.m': 'function ownbad()\n  % Octave only: uses test.\n  x += 1;\nend\n',
            'tests/octave/ownprintf.m': 'function ownprintf()\n  % Octave only: uses test.\n  printf(1);\nend\n',
            'tools/other.m': 'x = "a";\n',
        }
        tree = os.path.join(root, 'tree')
        for name, text in files.items():
            path = os.path.join(tree, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        status, out = run(tree)
        named = sorted(line.split(':')[0] for line in out.splitlines()[:-1])
        expected = ['bench/bad.m', 'examples/bad.m', 'inst/bad.m',
                    'tests/octave/ownbad.m', 'tests/octave/ownprintf.m',
                    'tests/octave/support/bad.m']
        if status != 1 or named != expected:
            failed += 1
            print('FAIL files read: status %d, found in %s, expected %s' % (status, named, expected))

    total = len(CASES) + 1
    print('%d passed, %d failed' % (total - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
