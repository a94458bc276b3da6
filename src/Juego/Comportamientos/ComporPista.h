// A track: an invisible strip of the map between two points, with a list of points leading away in
// front and one behind. It remembers the allied characters that touch it and which way they were
// heading, for 75 ticks after their last touch; the soldiers' senses read it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

// A character on the track: how long since its last touch and its direction (0 front, 1 back).
struct UsuarioPista {
    Bicho* bicho = nullptr;
    int32_t edad = 0;
    int32_t direccion = 0;
};

// The track record, the entity's type data.
class DatosPista : public DatosEspecificos {
public:
    float inicio[2] = {};
    float fin[2] = {};
    int32_t numDelante = 0;
    int32_t numDetras = 0;
    std::vector<PosMundo> delante;
    std::vector<PosMundo> detras;
    std::vector<UsuarioPista> usuarios;
};

class ComporPista : public Compor {
public:
    static constexpr uint32_t kTipo = 50;
    static constexpr uint32_t kFlagPista = 0x40000; // owner's flagsB
    static constexpr uint32_t kListas = 68;
    static constexpr int32_t kEdadMaxima = 75;
    enum Lista : int32_t { DELANTE = 0, DETRAS = 1 };
    // More points or users than a save may hold.
    static constexpr int32_t kMaxPuntos = 4096;
    static constexpr int32_t kMaxUsuarios = 4096;

    ~ComporPista() override;
    void Libera() override;
    // The two ends and both point lists.
    int Init(NodoMsb* parametros) override;
    // Type code and record; track bit set, not usable by characters.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Points without a polygon get the one under them in the track's sector.
    void PostInit() override;
    // Ages the users.
    void Update() override;
    // 38 by an allied character records it.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The point count of list 0 (front) or 1 (back); 0 for any other list.
    int32_t GetPunto(int32_t lista) const;
    // Entry i of list 0 or 1; null out of range.
    const PosMundo* GetPuntoCarril(int32_t lista, int32_t i) const;
    // The character's record; null when absent.
    const UsuarioPista* FindEntrada(const Bicho* b) const;
    // Every user's direction again from its character's current heading.
    void RecalculaDirecciones();
    // The track's axis as a binary angle: from the end point toward the start point.
    uint32_t GetAnguloEje() const;
    // 0 when a character with that heading goes to the front, 1 to the back.
    int32_t GetDireccion(uint32_t rumbo) const;

    const DatosPista& GetDatos() const { return datos; }

private:
    void Limpia();
    void Toca(Bicho* b);
    void QuitaDeListasSiVacia();

    DatosPista datos;
};
