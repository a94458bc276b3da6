// The connection screen: the ways this machine can reach others, the host's address for the
// connection that needs one, and the connection that leads to the session list.
#pragma once

#include "Menus/PantallaMenuRed.h"
#include "Ventanas/EditTexto.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class GELibreriaGrafica;
class V_BotonGrafico;

// One connection of the session wrapper's table, unavailable ones with the "NODI" text.
class ItemConexion : public V_ItemLista {
public:
    ItemConexion(const char* nombre, GEFuente* fuente, bool disponible);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return nombre.c_str(); }
    GEFuente* GetFuente() override { return fuente; }

    std::string nombre;
    GEFuente* fuente = nullptr;
    bool disponible = false;
};

class PantallaConexion : public PantallaMenuRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\CONECION.GRL";
    static constexpr const char* kFondo = "CONECION";
    static constexpr const char* kEtiquetaDireccion = "CONECION_SERVER_ADDR";
    static constexpr int32_t kMaxDireccion = 40;

    ~PantallaConexion() override { PantallaConexion::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // Connects through the selected connection and shows the session list; a notice when it fails.
    void Conecta();
    // The kind of the selected connection, -1 without one.
    int32_t GetTipoSeleccion();

    V_BotonGrafico* botonStart = nullptr;
    V_ListaItems* lista = nullptr;
    EditTexto editDireccion;
    EditTexto* editActivo = nullptr;
    int32_t seleccionAnterior = -1;
    GELibreriaGrafica* libreria = nullptr;

private:
    void Vuelve();
    void QuitaLista();
};
