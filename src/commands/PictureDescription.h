#pragma once

#include "commands/Commands.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// What the picture shows, in words, for those who cannot see it: that
// nothing is drawn, else each distinct curve drawn with its standard deviation,
// mean and peak height. A curve drawn again is the same picture and is told
// once. Past the first few, only their number is told, which keeps the text
// something a screen reader can read out, and cheap to make.
class PictureDescription {
public:
    // Adds a curve drawn; false when the picture already held it.
    bool add(const commands::Curve& curve);
    void clear();
    std::u16string text() const;
    // How the text tells one curve.
    static std::u16string sentence(const commands::Curve& curve);

    static constexpr std::size_t kCurvesTold = 10;

private:
    std::vector<commands::Curve> told_;        // the first kCurvesTold, in drawing order
    std::unordered_set<std::uint64_t> drawn_;  // every curve's deviation and mean, by bits
};
