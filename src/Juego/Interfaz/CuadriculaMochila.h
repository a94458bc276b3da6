// Stand-in for the backpack grid until the interface panels are built.
#pragma once

class CuadriculaMochila {};
