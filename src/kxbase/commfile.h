#pragma once

/// @file
/// The form of communicate.json, in both directions. It holds neither enabled nor state.

#include <kx/commconfig.h>

#include <QJsonObject>
#include <QList>

/// The records of the file's root object, in file order and all disabled. No value is checked.
QList<tagCOMM_CONFIG> CommFileFromJson(const QJsonObject& root);

/// The root object, each entry with the keys of its type only, or with all if that is unknown. The
/// entries are sorted by name; namesakes keep their order, because the first gets the channel.
QJsonObject CommFileToJson(QList<tagCOMM_CONFIG> configs);
