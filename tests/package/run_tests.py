"""Runs the download's tests (every *_test.py here) and sums them up in the
form of the Windows test programs, so that scripts/test counts them alike."""
import os
import sys
import unittest


def main():
    suite = unittest.defaultTestLoader.discover(os.path.dirname(os.path.abspath(__file__)), pattern="*_test.py")
    names = {test.id() for test in _tests(suite)}
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    # A test with several failing sub-tests, or a failed class set-up, counts once.
    failed = {test.id() for test, _ in result.failures + result.errors}
    passed = result.testsRun - len(failed & names) - len(result.skipped)
    print("[  PASSED  ] %d tests." % max(passed, 0))
    if failed:
        print("[  FAILED  ] %d tests, listed below:" % len(failed))
        for name in sorted(failed):
            print("[  FAILED  ] " + name)
    return 0 if result.wasSuccessful() else 1


def _tests(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _tests(item)
        else:
            yield item


if __name__ == "__main__":
    sys.exit(main())
