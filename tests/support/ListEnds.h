#pragma once

#include <gtest/gtest.h>

#include <source_location>

// The first or the last entry of a list that a test expects to hold something (the sounds played,
// the pop-ups shown, the queued orders, a route). An empty list fails the test at the line that
// asked and gives a value-initialised entry, so that one missing entry fails one test instead of
// reading past the end of the list.
template <class List>
typename List::value_type First(const List& list, std::source_location where = std::source_location::current())
{
    if (list.empty())
    {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the list is empty";
        return {};
    }
    return list.front();
}

template <class List>
typename List::value_type Last(const List& list, std::source_location where = std::source_location::current())
{
    if (list.empty())
    {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the list is empty";
        return {};
    }
    return list.back();
}
