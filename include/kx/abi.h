#pragma once

/// @file
/// The host, the library and the plug-ins are built apart and meet only in memory. The order of an
/// interface's virtual operations and the layout of a record are therefore a binary contract:
/// never insert, remove or reorder either.

#include <QtGlobal>

#include <cstddef>

static_assert(sizeof(void*) == 8, "kxCoreCtrl is a 64-bit library");

/// Put it before the definition of a function that is looked up by its plain name.
#define KX_EXPORT extern "C" Q_DECL_EXPORT

/// Pins a field to its place in a record.
#define KX_ASSERT_OFFSET(Record, field, offset)                                                    \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " has moved")
