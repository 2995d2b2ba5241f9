#pragma once

#include "compare/Difference.h"

#include <vector>

// The differences between two pieces of data, in bank order: per bank its
// parameters, samples by key, patterns, effect; the global data last.
class Comparison
{
public:
    void add (const Difference& difference) { differences.push_back (difference); }

    bool isEmpty() const { return differences.empty(); }
    int size() const { return (int) differences.size(); }
    const Difference& operator[] (int index) const { return differences[(size_t) index]; }

    auto begin() const { return differences.begin(); }
    auto end() const { return differences.end(); }

    // Every item with a difference, once each, in the order of the list.
    std::vector<ItemPlace> getItems() const;

private:
    std::vector<Difference> differences;
};
