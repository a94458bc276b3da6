// The console interface's icon panels: the squad's faces, cursor pictures and item icons, each a
// row of cells over a row of background tiles.
#pragma once

#include "Pantalla/Interfaz/VentanaIconosConsola.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEBitmap;
class GestorCursores;
class GestorLibreriasGraficas;
class V_Ventana;

class PanelIconosConsola {
public:
    static constexpr int32_t kCapaIconos = 230;
    static constexpr int32_t kCapaFondos = 229;

    virtual ~PanelIconosConsola();
    // Both windows hang from the root until the panel goes.
    int Init(GestorLibreriasGraficas* graficos, V_Ventana* raiz);

    const VentanaIconosConsola* GetIconos() const { return iconos.get(); }
    const VentanaIconosConsola* GetFondos() const { return fondos.get(); }
    int32_t GetAnchoCelda() const { return anchoCelda; }
    int32_t GetAltoCelda() const { return altoCelda; }

protected:
    PanelIconosConsola(const char* tile, int32_t anchoDefecto, int32_t altoDefecto, int32_t capacidad, bool conFondo);
    // A row of pictures with the selected position (-1: none), kept inside the root's screen.
    void Muestra(const std::vector<GEBitmap*>& imagenes, int32_t seleccion, const PuntoVentana& centro);

private:
    const char* nombreTile;
    int32_t anchoCelda, altoCelda, capacidad;
    bool conFondo;
    GEBitmap* tile = nullptr;
    V_Ventana* raiz = nullptr;
    std::unique_ptr<VentanaIconosConsola> iconos, fondos;
};

class PanelCarasConsola : public PanelIconosConsola {
public:
    static constexpr int32_t kMaxCaras = 32;
    PanelCarasConsola() : PanelIconosConsola("FONDOCARA", 78, 74, kMaxCaras, true) {}
    // False with the table full.
    bool Registra(int32_t clave, GEBitmap* cara);
    // The last registered face of that key.
    GEBitmap* FindCara(int32_t clave) const;
    void Muestra(const int32_t* claves, int32_t n, int32_t seleccion, const PuntoVentana& centro);

private:
    struct Cara {
        int32_t clave;
        GEBitmap* imagen;
    };
    std::vector<Cara> caras;
};

class PanelCursoresConsola : public PanelIconosConsola {
public:
    static constexpr int32_t kCapacidad = 203;
    PanelCursoresConsola(bool fondo, const GestorCursores* cursores)
        : PanelIconosConsola("FONDOITEMS", 78, 78, kCapacidad, fondo), gestor(cursores) {}
    void Muestra(const int32_t* cursores, int32_t n, int32_t seleccion, const PuntoVentana& centro);

private:
    const GestorCursores* gestor;
};

class PanelElementosConsola : public PanelIconosConsola {
public:
    static constexpr int32_t kNumElementos = 166;
    PanelElementosConsola() : PanelIconosConsola("FONDOITEMS", 78, 78, kNumElementos, true) {}
    // Ids outside 0..165 are ignored.
    void Registra(int32_t elemento, GEBitmap* icono);
    GEBitmap* GetIcono(int32_t elemento) const;
    void Muestra(const int32_t* elementos, int32_t n, int32_t seleccion, const PuntoVentana& centro);

private:
    GEBitmap* iconosElementos[kNumElementos] = {};
};
