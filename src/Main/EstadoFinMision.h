// State 9: the end of a mission. Entered with a kind (1 quartermaster notice, 2 mission failed,
// 3 mission complete) and a text that its screens draw; it owns the five mission-end screens and
// shows one at a time as the root of its window tree, over a background of its own library.
#pragma once

#include "Main/EstadoConVentanas.h"

#include <cstdint>
#include <string>

class EstadisticasMision;
class GEBitmap;
class GELibreriaGrafica;
class PartidaRed;
class PantallaColeccionario;
class PantallaFinMision;
class PantallaMisionCompleta;
class PantallaMisionFracasada;
class PantallaPuntos;
class PantallaResultado;

class EstadoFinMision : public EstadoConVentanas {
public:
    enum { TIPO_INTENDENCIA = 1, TIPO_FRACASO = 2, TIPO_EXITO = 3 };
    static constexpr const char* kLibreria = "DATA\\INTENDENCIA\\INTENDENCIA_PLUS.GRL";

    EstadoFinMision() : EstadoConVentanas(CONTEXTO_FIN_MISION) {}
    ~EstadoFinMision() override { EstadoFinMision::Libera(); }
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Desactiva() override;

    // Shows the screen of a kind with its text.
    void MuestraPantalla(int32_t tipo, const char* texto);
    // A won mission: its nine results go to the session's profile first.
    void MuestraPantallaDatos(int32_t tipo, const char* texto, const int32_t valores[9]);

    // What the screens ask of their owner.
    void SetVentana(V_Ventana* pantalla) override;
    // Loads a library of the state's own and takes the named image as the background.
    void LoadGrlCursor(const char* fichero, const char* nombre);
    // Takes the named image of the quartermaster library as the background.
    void SetGraficoCursor(const char* nombre);
    GEBitmap* GetGrafico(const char* nombre) override;
    GEBitmap* GetFondo() const { return fondo; }
    // Shows the collection screen.
    void VuelvePantalla();
    // Result 4 with statistics: fills the score screen and shows it; anything else does nothing.
    void OnDialogo(int32_t resultado, EstadisticasMision* estadisticas);
    const char* GetTexto() const { return texto.c_str(); }
    PantallaResultado* GetPantallaActual() const { return actual; }

    // The runner behind a screen that keeps the network game going (the one given, else the
    // application's while a network game runs); null for the other screens.
    PartidaRed* GetPartidaRed();
    PartidaRed* partida = nullptr;

    int32_t tipo = 0;
    std::string texto;
    int32_t valores[9] = {};

    PantallaFinMision* pantallaFinMision = nullptr;
    PantallaMisionFracasada* pantallaMisionFracasada = nullptr;
    PantallaMisionCompleta* pantallaMisionCompleta = nullptr;
    PantallaPuntos* pantallaPuntos = nullptr;
    PantallaColeccionario* pantallaColeccionario = nullptr;

private:
    void LiberaFondo();

    PantallaResultado* actual = nullptr;
    GELibreriaGrafica* libreria = nullptr;
    GEBitmap* fondo = nullptr;
};

// The running mission's statistics; null without one.
EstadisticasMision* GetEstadisticasMisionActual();
