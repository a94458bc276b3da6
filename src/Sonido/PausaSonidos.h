// Holds the static sounds and every stream still while a scope runs (a save that stalls the
// frame); the managers that were paused resume when it ends.
#pragma once

class GestorSonidosStatic;
class GestorSonidosStream;

class PausaSonidos {
public:
    PausaSonidos();
    ~PausaSonidos();
    PausaSonidos(const PausaSonidos&) = delete;
    PausaSonidos& operator=(const PausaSonidos&) = delete;

private:
    GestorSonidosStatic* estaticos_;
    GestorSonidosStream* streams_;
};
