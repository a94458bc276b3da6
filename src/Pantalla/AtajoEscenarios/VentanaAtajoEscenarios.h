// The scenario shortcut window: a full-screen grid of previews, one per scenario of the running
// mission, read from the mission's .ATE file; clicking one shows that scenario in the main viewer.
#pragma once

#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"
#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEAreaDibujo;
class SupraInterfaz;
struct EventoInput;

class VentanaAtajoEscenarios {
public:
    static constexpr int32_t kIdVentana = 20000;

    VentanaAtajoEscenarios();
    ~VentanaAtajoEscenarios();
    VentanaAtajoEscenarios(const VentanaAtajoEscenarios&) = delete;
    VentanaAtajoEscenarios& operator=(const VentanaAtajoEscenarios&) = delete;

    // Builds the mission's .ATE file from the artists' pictures (a missing one gives a white
    // preview): true when the file was written. The new object replaces the screen's.
    static bool GeneraAte(SupraInterfaz& pantalla);
    // Reads the mission's .ATE file and shows the window: 0, or 1 when the file is missing, bad or
    // empty (the screen is then left without one).
    static int Abre(SupraInterfaz& pantalla);
    // The path of the mission's file and of an entry's artists' picture; empty for a name that is
    // not a plain name.
    static std::string GetRutaAte(const char* mision);
    static std::string GetRutaGrafistas(const char* mision, const std::string& nombre);

    // Reads the file's bytes against the scenarios; false for a bad file.
    bool Carga(const uint8_t* datos, size_t tamano, const std::vector<std::string>& escenarios);
    // The window over (0, 0, ancho, alto) with the options' reduction and this mission's first row.
    void Coloca(int32_t ancho, int32_t alto);
    // Per tick: follows the display's size and shows a chosen scenario in the main viewer.
    void Update(SupraInterfaz& pantalla);
    void Draw(GEAreaDibujo& area);
    bool OnKey(const EventoInput& e);
    void OnMouse(const EventoInput& e);
    // Escape's toggle: out of the game screen's tree, or back in it.
    void Muestra(bool mostrar);
    bool IsMostrada() const;

    const RejillaAtajos& GetRejilla() const { return rejilla_; }
    int32_t GetPrimeraFila() const { return primeraFila_; }
    int32_t GetElegida() const { return elegida_; }
    const std::vector<AtajoEscenario>& GetAtajos() const { return atajos_; }
    int32_t GetNumEntradas() const { return int32_t(atajos_.size()); }
    void SetMision(const std::string& m) { mision_ = m; }
    V_Ventana* GetVentana() const { return ventana_.get(); }
    V_Ventana* raiz = nullptr; // the game screen's window the shortcut window is shown in

private:
    void Recalcula(int32_t f);
    void GuardaFila();

    std::vector<AtajoEscenario> atajos_;
    std::string mision_;
    RejillaAtajos rejilla_;
    int32_t ancho_ = 0, alto_ = 0;
    int32_t primeraFila_ = 0;
    int32_t raton_[2] = {};
    int32_t elegida_ = -1;
    int32_t cuentaAtras_ = 0;
    bool alt_ = false;
    bool cargado_ = false;
    std::unique_ptr<V_Ventana> ventana_;
};
