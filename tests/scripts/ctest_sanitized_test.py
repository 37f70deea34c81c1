"""Which failures scripts/ctest-sanitized reruns: only a passed test whose leak checker's tracer
crashed at exit; every real fault fails the run."""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "ctest-sanitized")
loader = importlib.machinery.SourceFileLoader("ctest_sanitized", SCRIPT)
spec = importlib.util.spec_from_loader("ctest_sanitized", loader)
ctest_sanitized = importlib.util.module_from_spec(spec)
loader.exec_module(ctest_sanitized)

PASSED = "[ RUN      ] A.B\n[       OK ] A.B (5 ms)\n[  PASSED  ] 1 test.\n"
TRACER = ("Tracer caught signal 11: addr=0x2998 pc=0x7ff06eae80f0 sp=0x7ff05ddffd10\n"
          "==13847==LeakSanitizer has encountered a fatal error.\n")


class OnlyTheTracerCrashed(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("passed, then the tracer crashed", PASSED + TRACER, True),
            ("the tracer crashed before the test passed", TRACER, False),
            ("a failed check", "[  FAILED  ] A.B\n" + PASSED + TRACER, False),
            ("a leak was found", PASSED + "ERROR: LeakSanitizer: detected memory leaks\n" + TRACER, False),
            ("an address fault", PASSED + "==1==ERROR: AddressSanitizer: heap-use-after-free\n" + TRACER,
             False),
            ("undefined behaviour", PASSED + "x.cpp:3:5: runtime error: signed overflow\n" + TRACER, False),
            ("a plain crash after the pass", PASSED + "Segmentation fault\n", False),
        ]
        for name, output, rerun in cases:
            with self.subTest(name):
                self.assertEqual(ctest_sanitized.only_the_tracer_crashed(output), rerun)

    def test_reads_the_failed_tests_of_a_junit_file(self):
        junit = ('<?xml version="1.0"?><testsuite>'
                 '<testcase name="Ok.Test" status="run"><system-out>fine</system-out></testcase>'
                 '<testcase name="Bad.Test" status="fail"><failure message="Failed"/>'
                 '<system-out>boom</system-out></testcase>'
                 '<testcase name="Off.Test" status="disabled"/></testsuite>')
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(junit)
        try:
            self.assertEqual(list(ctest_sanitized.failed_tests(f.name)), [("Bad.Test", "boom")])
        finally:
            os.unlink(f.name)


if __name__ == "__main__":
    sys.exit(unittest.main())
