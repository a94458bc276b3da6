// The game screen's answers to the pad interface: the interface manager, the items panel's rows,
// the main viewer of the game screen and the world.
#pragma once

#include "Pantalla/Interfaz/InterfazConsola.h"

// Gives the pad interface its view of the running game through one object whose only stored state
// is a pointer to the interface manager. Requests come in as ServiciosConsola virtual calls
// covering panels and characters, on-screen rows and cursors, the camera, and the search for
// targets. Results go back as return values, filled vectors or reference parameters, so the caller
// owns the storage. Screen positions travel as PuntoVentana, world positions as three floats.
class GestorInterfaz;
class Visor;

class ServiciosConsolaJuego : public ServiciosConsola {
public:
    // Keeps the pointer as given. The class declares no destructor, so the manager is not released
    // here and has to outlive this object.
    explicit ServiciosConsolaJuego(GestorInterfaz* g) : gestor(g) {}

    const EstadoMando* GetMando() override;
    SubInterfaz* GetPanelActivo() override;
    void GetElementosItems(SubInterfaz* panel, std::vector<int32_t>& elementos) override;
    Bicho* GetBichoComando(int32_t indiceAliado) override;
    void SeleccionaComando(int32_t indiceAliado) override;
    void EnfocaBicho(Bicho* b) override;
    void AbreInventario(Bicho* b) override;
    void SetCompaneroInventario(Bicho* b) override;
    bool TestCercaYVisible(Bicho* a, Bicho* b) override;

    void MuestraCaras(const int32_t* claves, int32_t n, int32_t seleccion) override;
    void MuestraCursores(const int32_t* cursores, int32_t n, int32_t seleccion, const PuntoVentana& p) override;
    void MuestraElementos(const int32_t* elementos, int32_t n, int32_t seleccion, const PuntoVentana& p) override;
    void MuestraElemento(int32_t elemento) override;
    void QuitaElemento() override;

    bool HayGestorVisores() override;
    // Asks Principal again on each call instead of remembering a viewer, because no viewer pointer
    // is stored in this class.
    bool HayVisor() override { return Principal() != nullptr; }
    void SigueBicho(Bicho* b) override;
    void StopCamara() override;
    uint32_t GetAnguloVisor() override;
    void Scroll(int32_t boton, float velocidad) override;
    bool IsVisor3d() override;
    bool PuedeZoomPaso() override;
    void ZoomPaso(bool acerca) override;
    void ZoomFactor(bool acerca, float factor) override;
    void GiraCamara(uint32_t angulo) override;
    void VistaVisor(bool siguiente) override;
    void EscenarioVisores(bool siguiente) override;
    PuntoVentana ProyectaSobre(Bicho* b) override;
    // The bool is the result to test first; the position and the floor polygon come back through
    // the parameters.
    bool PickSueloCentro(float pos[3], PoligonoSuelo*& poligono) override;

    void FindBichosEnCono(Bicho* c, uint32_t mascaraB, uint32_t mascaraC, std::vector<Bicho*>& lista) override;
    void FindObjetos(Bicho* c, std::vector<ResultadoContacto>& lista) override;
    void FindPuntos(Bicho* c, std::vector<ResultadoContacto>& lista) override;

    void RecogeCandidatos(Bicho* actor, int32_t tipo, uint32_t mascara, std::vector<CandidatoObjetivo>& l) override;
    // Takes a candidate in the form RecogeCandidatos collects and reports through the bool whether
    // p can be used.
    bool ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) override;
    PuntoVentana ProyectaDelante(Bicho* actor, float distancia) override;
    void GetRectVisor(GERectangulo& r) override;
    void GetPosActor(Bicho* actor, float pos[3]) override;
    bool BuscaBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, uint32_t mascara,
                         CandidatoObjetivo& r) override;
    bool BuscaSueloBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, float pos[3],
                              PoligonoSuelo*& poligono) override;
    void MuestraCursor(bool posible, const PuntoVentana& p) override;
    void QuitaCursor() override;
    void GetPalanca(int32_t& x, int32_t& y) override;
    void DaOrden(const Orden& o) override;
    // Ending needs no work here, as this class holds nothing that must be undone.
    void Termina() override {}

private:
    Visor* Principal() const;
    // The screen pixel of a world point in the main viewer (truncated).
    bool Proyecta(const float punto[3], PuntoVentana& p) const;
    bool IsBichoVisible(const Bicho* b) const;
    bool IsDummyVisible(const Dummy* d) const;

    // Not owned, and set only by the constructor.
    GestorInterfaz* gestor;
};
