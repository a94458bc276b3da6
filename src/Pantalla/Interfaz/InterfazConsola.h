// The in-game interface for a game pad: the pad steers the active panel's character, scrolls and
// turns the main viewer, and opens short icon rows (the squad, the actions on what stands in front
// of the character, its item actions, the partners beside it); releasing the button that opened a
// row carries out its highlighted entry. Items that need a target hand over to the target picker.
// Everything reaches the world as orders to the active panel; nothing of it is saved.
#pragma once

#include "Pantalla/Interfaz/SelectorObjetivo.h"
#include "Pantalla/Interfaz/TablasConsola.h"

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;
class SubInterfaz;
struct EstadoMando;
struct EventoInput;
struct Orden;

// What the pad interface asks of the game screen: the pad, the interface manager, the items
// panel's icon rows, the main viewer and the world. The picker's own questions come through it too.
class ServiciosConsola : public EntornoSelectorObjetivo {
public:
    // The pad state; null for none.
    virtual const EstadoMando* GetMando() = 0;
    virtual SubInterfaz* GetPanelActivo() = 0;
    // The element codes of a panel's item list, in order.
    virtual void GetElementosItems(SubInterfaz* panel, std::vector<int32_t>& elementos) = 0;
    virtual Bicho* GetBichoComando(int32_t indiceAliado) = 0;
    // The interface manager selects the character of that allied index.
    virtual void SeleccionaComando(int32_t indiceAliado) = 0;
    // The main camera is placed on the character.
    virtual void EnfocaBicho(Bicho* b) = 0;
    // The inventory window opens for the character with no partner; a partner is handed to it.
    virtual void AbreInventario(Bicho* b) = 0;
    virtual void SetCompaneroInventario(Bicho* b) = 0;
    virtual bool TestCercaYVisible(Bicho* a, Bicho* b) = 0;

    // The items panel's rows (nothing outside console mode).
    virtual void MuestraCaras(const int32_t* claves, int32_t n, int32_t seleccion) = 0;
    virtual void MuestraCursores(const int32_t* cursores, int32_t n, int32_t seleccion, const PuntoVentana& p) = 0;
    virtual void MuestraElementos(const int32_t* elementos, int32_t n, int32_t seleccion, const PuntoVentana& p) = 0;
    virtual void MuestraElemento(int32_t elemento) = 0;
    virtual void QuitaElemento() = 0;

    // The main viewer. HayGestorVisores: the viewer manager exists; HayVisor: it has a main viewer.
    virtual bool HayGestorVisores() = 0;
    virtual bool HayVisor() = 0;
    virtual void SigueBicho(Bicho* b) = 0;
    virtual void StopCamara() = 0;
    virtual uint32_t GetAnguloVisor() = 0;
    // Pad direction 4 up, 5 down, 6 left, 7 right.
    virtual void Scroll(int32_t boton, float velocidad) = 0;
    virtual bool IsVisor3d() = 0;
    // The stepped zoom of a 2D scenario whose zoom is enabled and not locked.
    virtual bool PuedeZoomPaso() = 0;
    virtual void ZoomPaso(bool acerca) = 0;
    virtual void ZoomFactor(bool acerca, float factor) = 0;
    virtual void GiraCamara(uint32_t angulo) = 0;
    // The viewer's next or previous view of its scenario; the manager's next or previous scenario.
    virtual void VistaVisor(bool siguiente) = 0;
    virtual void EscenarioVisores(bool siguiente) = 0;
    // The screen point of the character's position raised by its height plus 55.
    virtual PuntoVentana ProyectaSobre(Bicho* b) = 0;
    // The floor under the main viewer's centre.
    virtual bool PickSueloCentro(float pos[3], PoligonoSuelo*& poligono) = 0;

    // The world: characters within 100 units in c's facing cone by the class masks B and C, and
    // the object and point interaction records in front of it.
    virtual void FindBichosEnCono(Bicho* c, uint32_t mascaraB, uint32_t mascaraC, std::vector<Bicho*>& lista) = 0;
    virtual void FindObjetos(Bicho* c, std::vector<ResultadoContacto>& lista) = 0;
    virtual void FindPuntos(Bicho* c, std::vector<ResultadoContacto>& lista) = 0;
};

class InterfazConsola : public EntornoSelectorObjetivo {
public:
    enum Modo : int32_t {
        MODO_NINGUNO = 0,
        MODO_PERSONAJE = 1,
        MODO_CAMARA = 2,
        MODO_ESCUADRA = 3,
        MODO_ACCIONES = 4,
        MODO_OBJETOS = 5,
        MODO_OBJETIVO = 6,
        MODO_INTERCAMBIO = 7,
    };
    static constexpr int32_t kMaxEscuadra = 20;
    static constexpr int32_t kMaxMostrados = 20;
    // Stick units beyond which a flick moves a row's selection.
    static constexpr int32_t kUmbralPalanca = 100;
    static constexpr float kRadioMoverseDefecto = 50.0f;
    static constexpr float kRadioCorrerDefecto = 120.0f;

    explicit InterfazConsola(ServiciosConsola* s) : servicios(s) { Reset(); }

    // The squad from the panels' allied indices, the picker bound, the radii from the global
    // parameters (50, 120 and false for a missing one); 0.
    int Init(const std::vector<SubInterfaz*>& paneles);
    void Libera();
    void Reset();
    void Update();
    // A pad event (1025 pressed, 1026 released; the value is the button).
    void OnEvento(const EventoInput& e);
    void CambiaModo(int32_t modo, const EventoInput* e);
    // Mode 1 with a character in the active panel, else 0 (the inventory window closed).
    void ReiniciaModo();
    void VuelveAModoPersonaje() { CambiaModo(MODO_PERSONAJE, nullptr); }
    int32_t& GetDesvioGiro(int32_t& d) const { return d = desvioGiro; }
    int32_t& GetDesvioInclinacion(int32_t& d) const { return d = desvioInclinacion; }

    // Offers an entry to the nearby-action row (see the rules in the source).
    void AddAccionCercana(const AccionCercana& a);

    int32_t GetModo() const { return modo; }
    int32_t GetSubModoCamara() const { return subModoCamara; }
    bool IsMirando() const { return mirando != 0; }
    bool IsEligiendoCompanero() const { return eligiendoCompanero != 0; }
    int32_t GetArmado() const { return armado; }
    int32_t GetActualEscuadra() const { return actualEscuadra; }
    int32_t GetPeticionIntercambio() const { return peticionIntercambio; }
    int32_t GetActualAccion() const { return actualAccion; }
    int32_t GetActualObjeto() const { return actualObjeto; }
    int32_t GetActualCercano() const { return actualCercano; }
    const std::vector<AccionCercana>& GetAcciones() const { return acciones; }
    const std::vector<const FilaObjetoConsola*>& GetObjetos() const { return objetos; }
    const std::vector<int32_t>& GetCercanos() const { return cercanos; }
    const std::vector<int32_t>& GetEscuadra() const { return escuadra; }
    float GetRadioMoverse() const { return radioMoverse; }
    float GetRadioCorrer() const { return radioCorrer; }
    bool IsUnSoloInteresante() const { return unSoloInteresante != 0; }
    const SelectorObjetivo& GetSelector() const { return selector; }

    // The picker's questions.
    void RecogeCandidatos(Bicho* actor, int32_t tipo, uint32_t mascara, std::vector<CandidatoObjetivo>& l) override;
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
    void Termina() override { VuelveAModoPersonaje(); }

private:
    Bicho* GetPersonaje();
    bool IsBoton(int32_t b);
    void Sale();
    void Entra(const EventoInput* e);
    void OnEventoPersonaje(bool pulsa, int32_t b);
    void OnEventoCamara(bool pulsa, int32_t b, const EventoInput& e);
    void OnEventoIntercambio(bool pulsa, int32_t b);
    // A row move: -1 previous, +1 next, 0 clear; the count shown.
    static void MueveSeleccion(int32_t& actual, int32_t paso, int32_t n);
    void MueveFila(int32_t paso);
    void TickPersonaje();
    void TickCamara();
    void TickFila();
    void MuestraFila();
    void MuestraEscuadra(bool mostrar);
    void MuestraAcciones(bool mostrar);
    void MuestraObjetos(bool mostrar);
    void MuestraCercanos(bool mostrar);
    void ConstruyeAcciones();
    void ConstruyeObjetos();
    void ConstruyeCercanos();
    void EjecutaAccion(const AccionCercana& a);
    void DaOrdenDirecta(const FilaObjetoConsola& f);
    void DaOrdenMovimiento(Orden& o, bool sigue);
    void OrdenParada();
    void Teletransporta();

    ServiciosConsola* servicios;
    uint8_t valido = 0;
    int32_t modo = MODO_NINGUNO;
    int32_t subModoCamara = 1;
    int32_t mirando = 0;
    int32_t eligiendoCompanero = 0;
    uint8_t enganche = 0;
    float radioMoverse = 0, radioCorrer = 0;
    int32_t desvioGiro = 0, desvioInclinacion = 0;
    std::vector<int32_t> escuadra;
    int32_t actualEscuadra = -1, anteriorEscuadra = -1;
    uint8_t camaraSigue = 0;
    std::vector<AccionCercana> acciones;
    int32_t numMostradas = 0;
    int32_t actualAccion = -1;
    uint8_t unSoloInteresante = 0;
    SelectorObjetivo selector;
    int32_t armado = 0;
    std::vector<const FilaObjetoConsola*> objetos;
    int32_t numObjetosMostrados = 0;
    int32_t actualObjeto = -1;
    std::vector<int32_t> cercanos;
    int32_t peticionIntercambio = -1;
    int32_t actualCercano = -1;
    int32_t ultimoCompanero = -1;
};
