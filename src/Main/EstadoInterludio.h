// State 14: an interlude scene played over the game view.
#pragma once

#include "Main/EstadoAplicacion.h"

#include <memory>
#include <string>

// Owns the interlude scene through a smart pointer and offers the calls to create, load and play
// it.
class EscenaInterludio;

class EstadoInterludio : public EstadoAplicacion {
public:
    EstadoInterludio();
    // Defined in the .cpp, because destroying the unique_ptr needs the complete EscenaInterludio
    // type, which is only forward-declared here.
    ~EstadoInterludio() override;
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Desactiva() override;

    int CargaInterludio(const char* nombre, int32_t a, int32_t b);
    EscenaInterludio* GetEscena() const { return escena.get(); }

    std::string nombre;
    int32_t vuelta = ESTADO_JUEGO; // return state

private:
    std::unique_ptr<EscenaInterludio> escena;
};
