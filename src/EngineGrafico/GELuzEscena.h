// A scene light holder bound to its scene. For now it holds nothing else.
#pragma once

class GEEscena;

class GELuzEscena {
public:
    explicit GELuzEscena(GEEscena* e) : escena(e) {}
    virtual ~GELuzEscena() = default;
    GELuzEscena(const GELuzEscena&) = delete;
    GELuzEscena& operator=(const GELuzEscena&) = delete;

    GEEscena* escena;
};
