#include "output/snapshot_naming.h"

#include <cstdio>
#include <cstring>

CountedString SnapshotExtension(const CountedString& seriesPath) {
    CountedString extension = PathExtension(seriesPath);
    // "C:\Shots.old\Red" has no extension; "old\Red" would put the numbered
    // names into a folder that does not exist.
    if (extension.FindLast('\\') >= 0) {
        extension.Clear();
    }
    return extension;
}

CountedString ShortenSnapshotTitle(const CountedString& title, const CountedString& extension) {
    CountedString shortened(title);
    int room = SNAPSHOT_NAME_LIMIT - (extension.Length() + 4);
    if (title.Length() + extension.Length() + 4 > SNAPSHOT_NAME_LIMIT) {
        shortened.Truncate(room);
    }
    return shortened;
}

CountedString NumberedSnapshotName(const CountedString& title, int number, const CountedString& extension) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    CountedString name(title);
    name.Append(" ").Append(digits);
    if (extension.Length() > 0) {
        name.Append(".").Append(extension);
    }
    return name;
}

CountedString JoinSnapshotFolder(const CountedString& folder, const CountedString& name) {
    CountedString path(folder);
    if (path.Length() > 0 && path.Text()[path.Length() - 1] != '\\') {
        path.Append("\\");
    }
    return path.Append(name);
}

CountedString SnapshotPath(const CountedString& seriesPath, int number) {
    CountedString extension = SnapshotExtension(seriesPath);
    CountedString title = ShortenSnapshotTitle(PathFileTitle(seriesPath), extension);
    return JoinSnapshotFolder(PathDirectory(seriesPath), NumberedSnapshotName(title, number, extension));
}

CountedString SnapshotFolder(const CountedString& seriesPath) {
    return JoinSnapshotFolder(PathDirectory(seriesPath), CountedString());
}

bool SnapshotSeriesFits(const CountedString& seriesPath) {
    return SnapshotPath(seriesPath, 1).Length() < SNAPSHOT_PATH_SIZE &&
           SnapshotFolder(seriesPath).Length() <= SNAPSHOT_TEMPORARY_FOLDER_LIMIT;
}

bool CopySnapshotPath(const CountedString& path, char* out, int size) {
    if (size <= 0) {
        return false;
    }
    if (path.Length() >= size) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, path.Text(), static_cast<size_t>(path.Length()) + 1);
    return true;
}
