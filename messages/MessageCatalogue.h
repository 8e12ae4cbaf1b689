#pragma once
// The message table: texts 1..1000 read from one catalogue XML file.

#include <array>
#include <string>

namespace Mui {

class MessageCatalogue {
public:
    static constexpr int FirstNumber = 1;
    static constexpr int LastNumber = 1000;

    // Reads the whole file first; throws MessageCatalogueError (naming the file
    // and the cause) and leaves this table unchanged when the file is unusable.
    void Load(const std::string& path);

    // "" outside FirstNumber..LastNumber and for entries that were not filled.
    const std::string& Text(int number) const;

    void Clear();

private:
    std::array<std::string, LastNumber> texts_{};
};

} // namespace Mui
