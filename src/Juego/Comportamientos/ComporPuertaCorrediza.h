// The sliding door: one or two leaves that slide along their line when a switch sends 226 or 227,
// blocking and freeing the floor polygons under their closed and open places, showing or hiding
// facades and holding an associated sector door shut while open.
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ArcosElectricos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class PoligonoSuelo;

// The record other subsystems read through the entity's type data (type 87).
class DatosPuertaCorrediza : public DatosEspecificos {
public:
    uint8_t Electrificable = 0;
    uint8_t Electrificada = 0;
};

class ComporPuertaCorrediza : public Compor {
public:
    static constexpr int32_t kTipo = 87;
    static constexpr int32_t kTipoPuertaSector = 52;
    static constexpr uint32_t kFlagDebajo = 0x10000000u;
    static constexpr uint32_t kFlagMoviendose = 0x20000000u;
    static constexpr uint32_t kFachadaCerrada = 0x10000u;
    // The saved block from Moviendose through HOJAS_OCLUSORAS.
    static constexpr int32_t kBytesBloque = 202;
    // A saved polygon list or facade count above this is a damaged save.
    static constexpr int32_t kMaxLista = 256;

    ComporPuertaCorrediza() = default;
    ~ComporPuertaCorrediza() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    const DatosPuertaCorrediza& GetDatos() const { return datos; }
    bool IsMoviendose() const { return Moviendose != 0; }
    bool IsAbierta() const { return Abierta != 0; }
    int32_t GetTicksRestantes() const { return TicksRestantes; }
    const float* GetPaso(int i) const { return i == 0 ? PasoA : PasoB; }
    const float* GetPunto(int i) const { return i == 0 ? PUNTO_A : PUNTO_B; }
    VolumenEspecial* GetVolumen(int i) const { return volumenes[i].get(); }
    // A leaf's 2D graphic (ANIM_A, ANIM_B over its outline); null without one.
    RepresentacionObjeto* GetGrafico(int i) const { return graficos[i].get(); }
    PoligonoSuelo* GetPoligonoVolumen(int i) const { return volumenes[i] ? volumenes[i]->poligono : nullptr; }
    // Where a leaf was found again from the door's own polygon after its follow lost it.
    PoligonoSuelo* GetPoligonoRespaldo(int i) const { return volumenes[i] ? volumenes[i]->poligonoDueno : nullptr; }
    bool IsEnEventos() const { return enEventos; }
    const std::vector<PoligonoSuelo*>& GetDebajoCerrada() const { return DebajoCerrada; }
    const std::vector<PoligonoSuelo*>& GetDebajoAbierta() const { return DebajoAbierta; }
    const std::vector<int32_t>& GetFachadas() const { return Fachadas; }
    // The arcs of an electrifiable door (built whether or not it carries current).
    const ArcosElectricos& GetArcos() const { return arcos; }

private:
    void ResetCampos();
    // The leaves' outline length and the per-tick steps from the two points.
    void CalculaPasos();
    void CreaVolumenes();
    void QuitaVolumenes();
    // While the leaves slide their volumes are registered with the world as moving wall segments.
    void RegistraEventos();
    void QuitaEventos();
    // Leaf A's graphic when ANIM_A is given, then leaf B's for a double door, each at its point.
    void CreaGraficos();
    // Moves the leaves by one step each (n times).
    void MueveHojas(int32_t n);
    // Starts a move to the open (1) or closed (0) state; 1 when it started.
    int32_t Mueve(uint8_t abrir);
    // Whether a character other than the door stands on the polygon.
    bool TienePersonaje(const PoligonoSuelo* p) const;
    void AplicaEstado();
    void AplicaPoligonos();
    void AplicaFachadas();
    void AplicaEnclavamiento();
    void CreaArcos();
    // One tick of a move: the leaves step, and at the end the state of the place they reached.
    void AvanzaHojas();
    int32_t TicksMovimiento() const { return VEL_REC > 0 ? VEL_REC : 1; }
    bool SerializaBloque(int grabar, StreamGrabacion* s);
    bool SerializaVolumen(int grabar, StreamGrabacion* s, int i);
    // After a load: the scenario and the line's heading, which the save does not hold.
    void RecuperaEscenario();

    DatosPuertaCorrediza datos;
    int32_t Moviendose = 0;
    float PUNTO_A[3] = {};
    float PUNTO_B[3] = {};
    float PasoA[3] = {};
    float PasoB[3] = {};
    char ANIM_A[40] = {};
    char ANIM_B[40] = {};
    char PUERTA_ASOCIADA[40] = {};
    int32_t VEL_REC = 0;
    int32_t TicksRestantes = 0;
    float DIST_REC = 0;
    float ALTURA = 0;
    float GROSOR = 0;
    uint8_t Abierta = 0;
    uint8_t DOBLE = 0;
    uint8_t ENGANCHADAS = 0;
    uint8_t MOVER_HACIA_B = 0;
    uint8_t EMPIEZA_ABIERTA = 0;
    uint8_t HOJAS_OCLUSORAS = 0;

    int32_t escenario = -1;
    float largoHoja = 0;
    uint32_t angulo = 0;
    std::unique_ptr<VolumenEspecial> volumenes[2];
    std::unique_ptr<RepresentacionObjeto> graficos[2];
    bool enEventos = false;
    std::vector<PoligonoSuelo*> DebajoCerrada;
    std::vector<PoligonoSuelo*> EscapeCerrada;
    std::vector<PoligonoSuelo*> DebajoAbierta;
    std::vector<PoligonoSuelo*> EscapeAbierta;
    std::vector<int32_t> Fachadas;
    Aleatorio aleatorio;
    ArcosElectricos arcos;
};
