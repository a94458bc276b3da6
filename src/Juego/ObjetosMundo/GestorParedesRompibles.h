// Breakable wall lines: every explosion that reaches a line knocks a broken-wall piece into it
// where it hit, unless a piece is already there. The manager owns the lines and the pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Animador;
class Explosion;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// A wall segment of one look, kept and saved as its 36-byte block.
struct LineaParedRompible {
    int32_t aspecto = 0;
    int32_t escenario = -1;
    float ini[3] = {};
    float fin[3] = {};
    float altura = 30.0f;
};
static_assert(sizeof(LineaParedRompible) == 36);

// Width, depth, height and margin of a broken-wall piece by its look.
struct MedidasParedRota {
    float ancho, fondo, alto, margen;
    static MedidasParedRota De(int32_t aspecto);
};

// A hole in a wall line: its place and look, the floor under it and its model.
struct ParedRota {
    ParedRota();
    ~ParedRota();
    ParedRota(const ParedRota&) = delete;
    ParedRota& operator=(const ParedRota&) = delete;

    // Polygon reference, the 24-byte record, the animator's presence word and its own block.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t escenario = -1;
    float pos[3] = {};
    uint32_t angulo = 0;
    int32_t aspecto = 0;
    PoligonoSuelo* poligono = nullptr;
    std::unique_ptr<Animador> animador;
};

// Where an explosion breaks a line: the piece's centre and angle.
struct ImpactoPared {
    float centro[3];
    uint32_t angulo;
};

class GestorParedesRompibles {
public:
    GestorParedesRompibles() = default;
    ~GestorParedesRompibles() { Libera(); }
    GestorParedesRompibles(const GestorParedesRompibles&) = delete;
    GestorParedesRompibles& operator=(const GestorParedesRompibles&) = delete;

    // Frees what a previous load left, reads every entry of the list and marks the manager loaded.
    int Load(const NodoMsb* lista);
    int Init() { return 0; }
    int Reset() { return 0; }
    // Breaks every line the explosion reaches, where no piece is yet.
    void OnExplosion(const Explosion& e);
    // The per-tick model update of every piece.
    void Actualiza();
    // Places every piece's model again where its scenario's graphics are loaded.
    void Coloca();
    void Libera();
    // Whether a piece of the scenario overlaps one of the aspect centred at p.
    bool HayParedRota(int32_t escenario, const float p[3], int32_t aspecto) const;
    // A new piece with its model; null when the model cannot be made.
    static std::unique_ptr<ParedRota> CreaParedRota(int32_t escenario, PoligonoSuelo* poligono, const float p[3],
                                                    uint32_t angulo, int32_t aspecto);
    // Where the explosion breaks the line, or false when it does not reach it.
    static bool Impacto(const LineaParedRompible& l, const Explosion& e, ImpactoPared& r);
    // Piece count, the pieces, line count, the 36-byte lines. 0, or 1 on a failed stream or a
    // bad count (the manager is then emptied).
    int Serializa(int grabar, StreamGrabacion* s);
    // The block in the world's saved game: the loaded byte and, when set, Serializa.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<std::unique_ptr<ParedRota>> piezas;
    std::vector<LineaParedRompible> lineas;
};
