// The music of a running mission: the pieces the mission names, each scenario's piece looping while
// the main viewer shows it, or a piece asked for by name; played as a world stream.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

struct EntradaMusica {
    char fichero[33] = {};
    char nombre[32] = {};
};

class GestorMusica {
public:
    enum { ESTADO_APAGADO = 0, ESTADO_ESCENARIO = 1, ESTADO_PARADO = 2, ESTADO_PEDIDA = 3 };

    // 0 on success; 1 when "MUSICA_POR_DEFECTO" names no piece.
    int Carga(const NodoMsb* nodo);
    void Libera();
    void Reset();
    void Update();
    void PlayMusica(const char* nombre);
    void Para();
    void SetMusicaActiva(bool activa);
    // On entering the game: the music follows the options' switch (a piece set aside by the
    // switch turned off starts again; off stops what plays).
    void UpdateCambio(bool musicaActiva) { SetMusicaActiva(musicaActiva); }
    void SetVolumen(float volumen);
    int Serializa(int grabar, StreamGrabacion* s);

    // The first entry of that name (any case); -1 when none.
    int32_t FindEntrada(const char* nombre) const;
    const std::vector<EntradaMusica>& GetEntradas() const { return entradas; }
    const std::vector<int32_t>& GetMusicaEscenario() const { return musicaEscenario; }

    uint8_t cargado = 0;
    int32_t actual = -1;
    int32_t stream = 0;
    uint8_t mundo = 1;
    int32_t apartadaIndice = -1;
    int32_t apartadaStream = 0;
    uint8_t apartadaMundo = 1;
    int32_t estado = ESTADO_PARADO;
    uint8_t marcaA = 0, marcaB = 1;
    int32_t valorC = -1;
    int32_t peticiones = 0;

private:
    void Arranca();
    static void ParaStream(int32_t& id);

    std::vector<int32_t> musicaEscenario;
    std::vector<EntradaMusica> entradas;
};
