// The windows of the items panel's visible control kinds: countdown, selected face, gauges, face,
// static picture and button. Each reads its own keys and pictures, then places itself through the
// window base.
#pragma once

#include "Pantalla/Caras/AnimacionCara.h"
#include "Pantalla/Caras/CaraRetrato.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"

#include <array>
#include <cstdint>
#include <vector>

class GEBitmap;
class GEFuente;
class GEPaleta;
class Terminal;
struct InfoBoton;

// The picture of that name in the terminal's graphic set; null without one.
GEBitmap* GraficoTerminal(const Terminal* t, const char* nombre);
// Loads "DATA\INTERFAZ\" followed by the name into the terminal's graphic set; false when it fails.
bool CargaLibreriaTerminal(const Terminal* t, const char* nombre);
// Draws the bottom rows of the picture that the percent shows, its top at (x, y).
void DrawBarraTerminal(GEAreaDibujo& area, int32_t x, int32_t y, GEBitmap* grafico, int32_t porcentaje);

class VentanaContador : public VentanaTerminal {
public:
    static constexpr int32_t kDesplazamientoDosPartes = 18;
    void Draw(GEAreaDibujo& area) override;
    // The text drawn and its offset from the window origin.
    void GetTexto(char* buffer, int32_t tamano, int32_t& dx) const;
    char* GetClave(char* buffer, int32_t tamano) const override;

    int32_t minutos = 0, segundos = 0, decimas = 0;
    uint8_t tresPartes = 0;
};

class VentanaCaraSeleccionada : public VentanaTerminal {
public:
    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    // The face steps with the screen's ticks while it is shown; a draw shows where it stands.
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    // The pointer is on the window where the face's current frame is opaque.
    bool IsPixelOpaco(int32_t x, int32_t y) const override;

    // The hit test takes the current frame as a draw does.
    mutable AnimacionCara animacion;

private:
    // The face's place in the window: its hot spot low in the middle for 3D heads.
    void ColocaAnimacion() const;
};

// Three condition bars drawn at one place, in the order of their drawing positions, under a glass.
class VentanaTriBarra : public VentanaTerminal {
public:
    enum { OXIGENO = 0, ESFUERZO = 1, RESISTENCIA = 2 };
    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    void Draw(GEAreaDibujo& area) override;
    int32_t GetAnchoDefecto() const override;
    int32_t GetAltoDefecto() const override;
    char* GetClave(char* buffer, int32_t tamano) const override;
    // The bars in drawing order: those shown with a picture, by position 0, 1, 2.
    int32_t GetOrdenDibujo(int32_t orden[3]) const;
    bool AlgunaMostrada() const { return mostradas[0] || mostradas[1] || mostradas[2]; }

    GEBitmap* chapa = nullptr;
    GEBitmap* barras[3] = {};
    GEBitmap* cristalGrafico = nullptr;
    int32_t offsetX = 0, offsetY = 0;
    int32_t porcentajes[3] = {100, 100, 100};
    int32_t posiciones[3] = {0, 1, 2};
    uint8_t mostradas[3] = {};
    uint8_t cristal = 0;
    int32_t idUltimo = 0;
};

class VentanaBarra : public VentanaTerminal {
public:
    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    void Draw(GEAreaDibujo& area) override;
    int32_t GetAnchoDefecto() const override;
    int32_t GetAltoDefecto() const override;
    char* GetClave(char* buffer, int32_t tamano) const override;

    GEBitmap* chapa = nullptr;
    GEBitmap* barra = nullptr;
    int32_t offsetX = 0, offsetY = 0;
    int32_t porcentaje = 100;
    int32_t idUltimo = 0;
};

// A character's face in the face row: with 3D faces the animated face over a mini life bar; with
// 2D faces a portrait face built from the BMPS frames, the MUERTO picture and the ABI head.
class VentanaCara : public VentanaTerminal {
public:
    static constexpr float kVelocidadCara = 0.6f;

    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    void Draw(GEAreaDibujo& area) override;
    void Update() override;
    // The mini life bar at the window origin.
    void DrawBarraVida(GEAreaDibujo& area);
    // The mood the face is drawn with: 9 out of the normal state above the easiest difficulty, else 1.
    int32_t GetAnimo() const;
    // 2D faces: the portrait takes the window's state (life, normal state, selection, pointer).
    void SincronizaRetrato();
    // The face player's place in its sequences and the mood it was last asked with.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    AnimacionCara animacion;
    CaraRetrato retrato;
    int32_t variante = 0;
    uint8_t estadoNormal = 1, ultimoAnimo = 0, caras3D = 0;
    int32_t vida = 100, tipoPersonaje = 0;
    int32_t desplazamientoX = 0, desplazamientoY = 0;
    uint8_t seleccionada = 0;
};

class VentanaStatic : public VentanaTerminal {
public:
    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    void Draw(GEAreaDibujo& area) override;
    bool IsPixelOpaco(int32_t x, int32_t y) const override;
    int32_t GetAnchoDefecto() const override;
    int32_t GetAltoDefecto() const override;
    char* GetClave(char* buffer, int32_t tamano) const override;

    GEBitmap* imagen = nullptr;
};

class VentanaBoton : public VentanaTerminal {
public:
    enum { NORMAL = 0, ENCIMA = 1, PULSADO = 2, DESACTIVADO = 3 };
    // Palette rows of a set's normal frame.
    enum { FILA_NORMAL = 0, FILA_PULSADO = 1, FILA_ENCIMA = 2, FILA_GRIS = 3 };
    static constexpr int32_t kSinAccion = 255;

    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    // Reads the frames of the record (or none), the key-letter place, then the window keys.
    int Init(ControlTerminal* dueno, const NodoMsb* nodo, const InfoBoton* info, bool multi);
    void Draw(GEAreaDibujo& area) override;
    bool IsPixelOpaco(int32_t x, int32_t y) const override;
    int32_t GetAnchoDefecto() const override;
    int32_t GetAltoDefecto() const override;
    char* GetClave(char* buffer, int32_t tamano) const override;
    bool GetEstado(void* buffer, int32_t tamano) const override;
    void SetEstado(const void* buffer, int32_t tamano) override;
    virtual void SetListaAbierta(uint8_t v) { listaAbierta = v; }

    // The picture shown and its palette row for the current state (greying the normal frame's
    // palette when needed); null without a frame.
    GEBitmap* GetImagen(int32_t& fila);
    // The background of the owner's group, its palette row, and whether the key letter moves.
    GEBitmap* GetFondo(int32_t& fila, bool& mueveLetra) const;
    void SetGris(bool v) {
        gris = uint8_t(v);
        ignorarRaton = uint8_t(v);
    }

    // The state GetEstado copies.
    struct Estado {
        std::vector<std::array<GEBitmap*, 4>> frames;
        int32_t juegoActual = 0;
        int32_t numero = -1;
        uint8_t numeroRojo = 0, gris = 0, marcado = 0;
        int32_t accion = kSinAccion;
        int32_t idUltimo = 0;
    };

    std::vector<std::array<GEBitmap*, 4>> frames;
    int32_t juegoActual = 0;
    int32_t numero = -1;
    uint8_t numeroRojo = 0;
    uint8_t gris = 0;
    uint8_t marcado = 0;
    int32_t accion = kSinAccion;
    int32_t idUltimo = 0;
    uint8_t multi = 0;
    uint8_t listaAbierta = 0;
    int32_t letraDx = 0, letraDy = 0;

private:
    void DrawNumero(GEAreaDibujo& area, int32_t x, int32_t y) const;
    void DrawLetra(GEAreaDibujo& area, int32_t x, int32_t y, bool mueve) const;
};
