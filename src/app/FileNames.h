#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Names of the files the program writes: the moment they were started,
// "yyyy-MM-dd_hh-mm-ss", and when that name is taken (two in one second, or
// another instance writing the same folder) a suffix "_2", "_3", ... so that
// no file replaces another.
namespace FileNames {

// The name of a moment, without folder or extension.
QString stamp(const QDateTime &when);

// The first of folder/stem.extension, folder/stem_2.extension, ... that
// take() accepts; take() claims the name (creates the file or its lock) and
// returns false when someone else has it. Empty when none of the first
// thousand could be taken or take() set stop (the folder cannot be written).
QString claim(const QString &folder, const QString &stem, const QString &extension,
              const std::function<bool(const QString &path, bool *stop)> &take);

// Claims a name by giving a file written in full (from, in the same
// folder) that name, never replacing a file that has it: false when it is
// taken; an error that no other name would mend sets stop and failure.
bool moveExclusively(const QString &from, const QString &to, bool *stop, QString *failure);

// The mode a new file gets where the program creates it as other programs
// do (0666 less the process's umask): a file written first under a private
// temporary name is given it before it takes its name.
unsigned int newFileMode();

} // namespace FileNames
