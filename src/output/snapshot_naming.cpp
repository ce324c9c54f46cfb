/*
 * Builds every path of a snapshot series by string work alone. StoredSeriesPath settles the chosen
 * path, and SnapshotPath then splits it into folder, title and extension, shortens the title and
 * puts the number behind it. SnapshotSeriesFits builds such a path to test its length, so the test
 * follows the naming rules by itself.
 */
#include "output/snapshot_naming.h"

#include <cstdio>

namespace {

constexpr PathUnit BACKSLASH = '\\';

bool DroppedAtTheEnd(PathUnit unit) {
    return unit == '.' || unit == ' ';
}

}  // namespace

FilePath StoredSeriesPath(const FilePath& chosen) {
    FilePath path(chosen);
    // Trimming stops where the name starts, so a name of nothing but dots cannot eat into the
    // folder.
    size_t nameStart = path.rfind(BACKSLASH) == FilePath::npos ? 0 : path.rfind(BACKSLASH) + 1;
    while (path.size() > nameStart && DroppedAtTheEnd(path.back())) {
        path.pop_back();
    }
    if (SnapshotExtension(path).empty()) {
        path += PathFromUtf8(std::string(".") + SNAPSHOT_EXTENSION);
    }
    return path;
}

FilePath SnapshotExtension(const FilePath& seriesPath) {
    FilePath extension = PathExtension(seriesPath);
    // "C:\Shots.old\Red" has no extension; "old\Red" would put the numbered
    // names into a folder that does not exist.
    if (extension.find(BACKSLASH) != FilePath::npos) {
        extension.clear();
    }
    return extension;
}

FilePath ShortenSnapshotTitle(const FilePath& title, const FilePath& extension) {
    // With "BMP" the room is 31 - (3 + 4) = 24: a title of 30 units is cut to 24, one of 24 stays
    // whole.
    int room = SNAPSHOT_NAME_LIMIT - (PathLength(extension) + 4);
    if (PathLength(title) + PathLength(extension) + 4 > SNAPSHOT_NAME_LIMIT) {
        return PathPrefix(title, room);
    }
    return title;
}

FilePath NumberedSnapshotName(const FilePath& title, int number, const FilePath& extension) {
    // Room for the largest int: a space, ten digits and the NUL take 12.
    char digits[16];
    std::snprintf(digits, sizeof digits, " %03d", number);
    FilePath name = title + PathFromUtf8(digits);
    if (!extension.empty()) {
        name += '.';
        name += extension;
    }
    return name;
}

FilePath SnapshotPath(const FilePath& seriesPath, int number) {
    FilePath extension = SnapshotExtension(seriesPath);
    FilePath title = ShortenSnapshotTitle(PathFileTitle(seriesPath), extension);
    return JoinPath(PathFolder(seriesPath), NumberedSnapshotName(title, number, extension));
}

FilePath SnapshotFolder(const FilePath& seriesPath) {
    return JoinPath(PathFolder(seriesPath), FilePath());
}

bool SnapshotSeriesFits(const FilePath& seriesPath) {
    return PathLength(SnapshotPath(seriesPath, 1)) < SNAPSHOT_PATH_SIZE &&
           PathLength(SnapshotFolder(seriesPath)) <= SNAPSHOT_TEMPORARY_FOLDER_LIMIT;
}

bool CopySnapshotPath(const FilePath& path, PathUnit* out, int size) {
    if (size <= 0) {
        return false;
    }
    // Equal is already too long, as the NUL needs a unit: a size of 260 takes 259.
    if (PathLength(path) >= size) {
        out[0] = 0;
        return false;
    }
    path.copy(out, path.size());
    out[path.size()] = 0;
    return true;
}
