"""The chunks of a cluster sweep kept as files beside its CSV, and their join.

For the target runs.csv the chunks go into the folder
runs.csv.planet-pelik-chunks beside it: sweep.json names the experiment (its
keyword arguments, seed included) and the current call's nonce, and each
finished chunk is runs-FIRST-LAST.csv, its rows without the header. A chunk
is written under a hidden temporary name, forced to disk and renamed, so
that it is whole or absent: a killed worker or client leaves at most a
temporary file, and a resumed sweep keeps every chunk it finds. Workers
write there only when they read the current nonce in sweep.json, that is
when they see the client's folder; the others send their rows back.

The joined CSV is written to a temporary file beside the target and renamed
over it once whole, as the runner writes its outputs; then the chunk folder
is removed.
"""

import json
import os
import re
import secrets
import socket
import stat
import time
from pathlib import Path
from typing import Any

import pandas as pd

from planet_pelik import _core

FOLDER_SUFFIX = ".planet-pelik-chunks"
MANIFEST = "sweep.json"
CHUNK_NAME = re.compile(r"runs-(\d+)-(\d+)\.csv")
# How long the client waits for a chunk a worker reported written to show
# in its view of the folder: network file systems cache directories briefly.
VISIBLE_WAIT = 30.0


class Target:
    """The CSV a sweep writes, checked before any run: its folder exists and takes new files."""

    def __init__(self, path: str | os.PathLike[str]) -> None:
        self.path = Path(os.fspath(path))
        self.real = Path(os.path.realpath(self.path))
        if self.real.is_dir():
            raise IsADirectoryError(f"cannot write the CSV to {str(self.path)!r}: it is a directory")
        folder = self.real.parent
        if not folder.is_dir():
            raise FileNotFoundError(f"cannot write the CSV to {str(self.path)!r}: no folder {str(folder)!r}")
        if not os.access(folder, os.W_OK | os.X_OK):
            raise PermissionError(f"cannot write the CSV to {str(self.path)!r}: {str(folder)!r} is not writable")

    def chunk_folder(self) -> Path:
        return self.path.with_name(self.path.name + FOLDER_SUFFIX)

    def commit(self, pieces: list[Path], header: bytes) -> None:
        """The header and the pieces, in order, put in place whole; nothing is replaced if this fails."""
        # The runner's name for it, so that whichever writes here next clears it after a SIGKILL.
        handle, temporary = _core.temporary_file_beside(self.real)
        try:
            with os.fdopen(handle, "wb") as out:
                out.write(header)
                for piece in pieces:
                    with open(piece, "rb") as chunk:
                        while block := chunk.read(1 << 20):
                            out.write(block)
                out.flush()
                os.fchmod(out.fileno(), self._mode())
                os.fsync(out.fileno())
            os.replace(temporary, self.real)
        except BaseException:
            os.unlink(temporary)
            raise
        _sync_folder(self.real.parent)

    def _mode(self) -> int:
        """The replaced file's permission bits, or the umask's for a new file."""
        try:
            return stat.S_IMODE(os.stat(self.real).st_mode) & 0o777
        except FileNotFoundError:
            umask = os.umask(0)
            os.umask(umask)
            return 0o666 & ~umask


class ChunkStore:
    """The chunk folder of one target, claimed by one experiment."""

    def __init__(self, folder: Path, experiment: _core.Experiment) -> None:
        self.folder = folder
        self.experiment = experiment
        self.nonce = secrets.token_hex(16)

    @classmethod
    def claim(cls, target: Target, experiment: _core.Experiment, *, resume: bool, seed_drawn: bool) -> "ChunkStore":
        """The folder for this experiment: new, or with resume that of the same experiment, whose chunks are kept.

        A drawn seed (seed=None) takes the seed of the sweep being resumed.
        """
        folder = target.chunk_folder()
        manifest = folder / MANIFEST
        if folder.exists() or folder.is_symlink():
            _refuse_planted(folder, manifest)
            if not resume:
                raise FileExistsError(f"{str(folder)!r} holds the finished chunks of an earlier sweep to this CSV: "
                                      "pass resume=True to continue it, or remove the folder to start again")
            try:
                saved = json.loads(manifest.read_text())["arguments"]
            except (OSError, ValueError, KeyError, TypeError):
                raise ValueError(f"{str(folder)!r} is not the chunk folder of a sweep: remove it to start again")
            arguments = experiment.arguments()
            if seed_drawn and isinstance(saved, dict):
                arguments["seed"] = saved.get("seed")
            if saved != _json_value(arguments):
                difference = _difference(saved, arguments)
                raise ValueError(f"{str(folder)!r} holds the chunks of another sweep ({difference}): "
                                 "give the same arguments to resume it, or remove the folder to start again")
            experiment = _core.Experiment(**arguments)
        else:
            folder.mkdir()
        store = cls(folder, experiment)
        _write_whole(manifest, json.dumps({"arguments": _json_value(experiment.arguments()),
                                           "nonce": store.nonce}, indent=1).encode())
        return store

    def chunks(self) -> set[tuple[int, int]]:
        """[first, end) of the whole chunks in the folder. Chunks of two layouts may overlap: a resumed
        sweep plans its own, and a chunk of the killed call may still land."""
        found = set()
        for entry in os.listdir(self.folder):
            match = CHUNK_NAME.fullmatch(entry)
            if match and int(match[1]) <= int(match[2]) < self.experiment.run_count:
                found.add((int(match[1]), int(match[2]) + 1))
        return found

    def gaps(self) -> list[tuple[int, int]]:
        """The runs left to compute, as [first, end) ranges in run order: from each run on, the longest
        chunk kept is taken, and a run that starts none starts a gap up to the next chunk."""
        longest: dict[int, int] = {}
        for first, end in self.chunks():
            longest[first] = max(end, longest.get(first, first))
        starts = sorted(longest)
        gaps, covered, runs = [], 0, self.experiment.run_count
        while covered < runs:
            if covered in longest:
                covered = longest[covered]
                continue
            following = next((first for first in starts if first > covered), runs)
            gaps.append((covered, following))
            covered = following
        return gaps

    def cover(self) -> list[tuple[int, int]] | None:
        """Kept chunks that hold every run once, in run order, or None while some run is in none."""
        ends: dict[int, list[int]] = {}
        for first, end in self.chunks():
            ends.setdefault(first, []).append(end)
        runs = self.experiment.run_count
        came_from: dict[int, int] = {0: 0}
        frontier = [0]
        while frontier and runs not in came_from:
            first = frontier.pop()
            for end in sorted(ends.get(first, []), reverse=True):
                if end not in came_from:
                    came_from[end] = first
                    frontier.append(end)
        if runs not in came_from:
            return None
        path, end = [], runs
        while end != 0:
            path.append((came_from[end], end))
            end = came_from[end]
        return path[::-1]

    def join_into(self, target: Target) -> None:
        """The chunks joined in run order into the target, then the folder removed."""
        deadline = time.monotonic() + VISIBLE_WAIT
        while (cover := self.cover()) is None and time.monotonic() < deadline:
            time.sleep(0.1)
        if cover is None:
            raise RuntimeError(f"runs {self.gaps()[0][0]}.. of {self.experiment.run_count} are missing from "
                               f"{str(self.folder)!r}: a worker wrote them where this machine does not see them")
        target.commit([self.folder / chunk_name(first, end) for first, end in cover],
                      (",".join(_core.row_columns()) + "\n").encode())
        self.remove()

    def remove(self) -> None:
        """The chunk folder gone, with this program's files in it; another file there keeps it."""
        for entry in os.listdir(self.folder):
            if entry == MANIFEST or CHUNK_NAME.fullmatch(entry) or _is_temporary(entry):
                (self.folder / entry).unlink(missing_ok=True)
        try:
            self.folder.rmdir()
        except OSError:
            pass


def chunk_name(first: int, end: int) -> str:
    """runs-FIRST-LAST.csv, the runs numbered as in the CSV."""
    return f"runs-{first:010d}-{end - 1:010d}.csv"


def sees(folder: str, nonce: str) -> bool:
    """Whether this machine sees the client's chunk folder: its sweep.json holds the call's nonce."""
    try:
        return bool(json.loads((Path(folder) / MANIFEST).read_text()).get("nonce") == nonce)
    except (OSError, ValueError, AttributeError):
        return False


def write_chunk(folder: str | os.PathLike[str], first: int, end: int, rows: dict[str, Any]) -> None:
    """The chunk's rows, as the CSV has them, put in the folder whole."""
    text = pd.DataFrame(rows, copy=False).to_csv(index=False, header=False, lineterminator="\n")
    _write_whole(Path(folder) / chunk_name(first, end), text.encode())


def _write_whole(path: Path, data: bytes) -> None:
    """Written under a temporary name of this host and process, forced to disk, then renamed into place."""
    temporary = path.with_name(f".{path.name}.{socket.gethostname()}-{os.getpid()}.tmp")
    try:
        with open(temporary, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, path)
    except BaseException:
        temporary.unlink(missing_ok=True)
        raise
    _sync_folder(path.parent)


def _refuse_planted(folder: Path, manifest: Path) -> None:
    """Anyone who may write the target's folder can leave a chunk folder there, its chunks forged: it is
    taken up only when this user or the owner of the folder it is in made it (a link to it, and the folder
    it leads to), and its sweep.json, as the runner takes up progress files."""
    trusted = {os.geteuid(), os.stat(folder.parent).st_uid}
    for path, kind, follow in [(folder, "folder", False), (folder, "folder", True), (manifest, "file", False)]:
        try:
            owner = os.stat(path, follow_symlinks=follow).st_uid
        except OSError:
            continue
        if owner not in trusted:
            raise ValueError(f"{str(path)!r} is another user's {kind} (uid {owner}), which a sweep neither takes up "
                             "nor replaces; remove it to start again")


def _is_temporary(entry: str) -> bool:
    return entry.startswith(".") and entry.endswith(".tmp") and (
        entry[1:].startswith(MANIFEST) or CHUNK_NAME.match(entry[1:]) is not None)


def _sync_folder(folder: Path) -> None:
    """The folder's entries forced to disk, so that a rename outlives a power cut."""
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(descriptor)
    finally:
        os.close(descriptor)


def _json_value(arguments: dict[str, Any]) -> Any:
    """The arguments as JSON reads them back: lists for tuples."""
    return json.loads(json.dumps(arguments))


def _difference(saved: Any, arguments: dict[str, Any]) -> str:
    if not isinstance(saved, dict):
        return "unreadable arguments"
    now = _json_value(arguments)
    names = [name for name in now if saved.get(name) != now[name]] + [name for name in saved if name not in now]
    return ", ".join(f"{name}: {saved.get(name)!r} there, {now.get(name)!r} here" for name in names)
