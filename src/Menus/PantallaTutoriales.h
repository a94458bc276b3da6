// The tutorial list: a first entry and one per tutorial; the start button, Enter or a double click
// opens the tutorial desktop on the chosen tutorial. Escape or the right button goes back to the
// main menu screen.
#pragma once

#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;

// The tutorials in order: desktop picture library, replay file and title id.
struct FilaTutorial {
    const char* libreria;
    const char* replay;
    const char* idTitulo;
};
constexpr int32_t kNumTutoriales = 16;
extern const FilaTutorial kTablaTutoriales[kNumTutoriales];

// One entry of the list: its text, its picture library (empty for the first entry) and its row.
class ItemTutorial : public V_ItemLista {
public:
    ItemTutorial(const char* texto, const char* libreria, int32_t fila, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return texto.c_str(); }
    GEFuente* GetFuente() override { return fuente; }
    // The text, or the library name when there is no text.
    const std::string& GetTextoFila() const { return texto.empty() ? libreria : texto; }

    std::string texto;
    std::string libreria;
    int32_t fila = 0;
    GEFuente* fuente = nullptr;
};

class PantallaTutoriales : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\TUTORIALLISTA.GRL";
    static constexpr const char* kFondo = "TUTORIAL";

    ~PantallaTutoriales() override { PantallaTutoriales::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    // The desktop takes the selected entry's row and shows.
    void AbreTutorial();

    V_BotonGrafico* botonStart = nullptr;
    V_ListaItems* lista = nullptr;

private:
    void Vuelve();
    void QuitaLista();
};
