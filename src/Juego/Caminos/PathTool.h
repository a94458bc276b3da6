// Stand-in for the path tool until path finding is built: the table of live path tools that the
// saved references index.
#pragma once

#include <cstdint>

class PathTool {
public:
    // Creates a path tool in the first free slot of the table; 0 on success.
    static int Crea(PathTool** slot);
    // Removes it from the table, deletes it and clears the slot.
    static void Destruye(PathTool** slot);
    // The live path tool at that index, null when the slot is free or past the table.
    static PathTool* GetVivo(int32_t indice);
    static int32_t GetNumVivos();

    // Its index in the table of live path tools.
    int32_t GetIndice() const { return indice_; }

private:
    int32_t indice_ = -1;
};
