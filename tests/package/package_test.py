"""The download of the commit under test, as scripts/package builds it.

Two clones of the commit, in folders of different lengths, are packaged one
after the other (so at different times, with temporary folders of their own):
both must give the same bytes. The zip of the first is then checked as a user
gets it, and unpacked into a fresh Wine prefix, where download_tests.exe of
the build starts it. Only committed files are packaged: uncommitted changes
are not tested here.
"""
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build")


def run(args, **options):
    """Runs a command; a failure raises with its output."""
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **options)
    if result.returncode != 0:
        raise AssertionError("%s failed with %d:\n%s" % (" ".join(args), result.returncode, result.stdout))
    return result.stdout


def sha256(data):
    return hashlib.sha256(data).hexdigest()


class Packaging:
    """One clone of the commit and what scripts/package made in it."""

    def __init__(self, work, name, commit):
        self.clone = os.path.join(work, name)
        self.temp = os.path.join(work, name + "-temp")
        os.mkdir(self.temp)
        run(["git", "clone", "-q", "--no-checkout", ROOT, self.clone])
        run(["git", "-C", self.clone, "checkout", "-q", "--detach", commit])
        self.started = time.time()
        run([os.path.join(self.clone, "scripts", "package")], env=dict(os.environ, TMPDIR=self.temp))
        self.dist = os.path.join(self.clone, "dist")
        zips = [f for f in os.listdir(self.dist) if f.endswith(".zip")]
        if len(zips) != 1:
            raise AssertionError("dist/ holds %s, not one zip" % sorted(os.listdir(self.dist)))
        self.zip_name = zips[0]
        self.zip_path = os.path.join(self.dist, self.zip_name)
        with open(self.zip_path, "rb") as f:
            self.zip_bytes = f.read()
        with zipfile.ZipFile(self.zip_path) as archive:
            self.entries = archive.infolist()
            self.exe = archive.read("Hueglass.exe")
            self.readme = archive.read("README.txt")


class Download(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="hueglass-package-")
        cls.commit = run(["git", "-C", ROOT, "rev-parse", "HEAD"]).strip()
        cls.commit_time = int(run(["git", "-C", ROOT, "log", "-1", "--format=%ct", cls.commit]))
        cls.first = Packaging(cls.work, "first", cls.commit)
        cls.second = Packaging(cls.work, "second-clone-in-a-folder-of-a-longer-name", cls.commit)
        print("\n  zip %s: %s and %s; Hueglass.exe: %s and %s" % (
            cls.first.zip_name, sha256(cls.first.zip_bytes), sha256(cls.second.zip_bytes),
            sha256(cls.first.exe), sha256(cls.second.exe)), flush=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_two_clones_packaged_at_different_times_give_the_same_bytes(self):
        self.assertNotEqual(int(self.first.started), int(self.second.started))
        self.assertEqual(self.first.zip_name, self.second.zip_name)
        self.assertEqual(sha256(self.first.exe), sha256(self.second.exe))
        self.assertEqual(sha256(self.first.zip_bytes), sha256(self.second.zip_bytes))

    def test_checksum_file_verifies_with_sha256sum(self):
        checksum = os.path.join(self.first.dist, self.first.zip_name + ".sha256")
        with open(checksum) as f:
            self.assertEqual("%s  %s\n" % (sha256(self.first.zip_bytes), self.first.zip_name), f.read())
        self.assertEqual(self.first.zip_name + ": OK\n",
                         run(["sha256sum", "-c", os.path.basename(checksum)], cwd=self.first.dist))
        self.assertRegex(self.first.zip_name, r"^Hueglass-\d+\.\d+-win32\.zip$")

    def test_zip_holds_the_program_and_its_text_dated_at_the_commit(self):
        self.assertEqual(["Hueglass.exe", "README.txt"], [e.filename for e in self.first.entries])
        # Zip dates are kept in steps of two seconds.
        stamp = time.gmtime(self.commit_time - self.commit_time % 2)[:6]
        for entry in self.first.entries:
            with self.subTest(entry.filename):
                self.assertEqual(stamp, entry.date_time)
                self.assertEqual(0o100644, entry.external_attr >> 16)
                self.assertEqual(b"", entry.extra)
        self.assertEqual(b"MZ", self.first.exe[:2])

    def test_no_build_folder_named_in_the_program(self):
        for packaging in (self.first, self.second):
            for folder in (packaging.clone, packaging.temp):
                with self.subTest(folder):
                    for encoded in (folder.encode(), folder.encode("utf-16-le")):
                        self.assertFalse(encoded in packaging.exe, "Hueglass.exe names " + folder)

    def test_readme_text_is_the_users_part_with_crlf_line_ends(self):
        text = self.first.readme
        self.assertTrue(text.endswith(b"\r\n"))
        self.assertIsNone(re.search(rb"(?<!\r)\n", text), "a line ends in LF alone")
        for part in (b"Download and run on Windows", b"Ctrl+T", b"File > Exit",
                     b"%APPDATA%\\Hueglass\\Hueglass.ini", b"portable"):
            with self.subTest(part):
                self.assertIn(part, text)
        for part in (b"The three commands", b"Build layout", b"```", b"| ---"):
            with self.subTest(part):
                self.assertNotIn(part, text)

    def test_unpacked_into_a_fresh_wine_prefix_it_starts_and_exits(self):
        prefix = os.path.join(self.work, "fresh-prefix")
        folder = os.path.join(prefix, "drive_c", "Hueglass")
        tests = os.path.join(BUILD, "win", "tests", "download_tests.exe")
        self.assertTrue(os.path.exists(tests), tests)
        # A display and a wineserver of its own; the prefix is made first, so
        # that the zip is unpacked into a Windows that has never run Hueglass.
        script = """
            source "$ROOT/scripts/setup.sh"
            export WINEPREFIX="$PREFIX"
            trap stop_started EXIT
            start_display
            start_wine
            window_management N
            mkdir -p "$FOLDER"
            python3 -m zipfile -e "$ZIP" "$FOLDER"
            HUEGLASS_DOWNLOAD_FOLDER='C:\\Hueglass' HUEGLASS_DOWNLOAD_NAME="$(basename "$ZIP")" wine "$TESTS"
        """
        result = subprocess.run(["bash", "-c", script], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=dict(os.environ, ROOT=ROOT, PREFIX=prefix, FOLDER=folder,
                                         ZIP=self.first.zip_path, TESTS=tests))
        print(result.stdout, flush=True)
        self.assertEqual(0, result.returncode)
        self.assertIn("[  PASSED  ]", result.stdout)
        self.assertNotIn("[  SKIPPED ]", result.stdout)


if __name__ == "__main__":
    unittest.main()
