// The key mapping: binds the game's 207 named actions to combinations of up to three keys of the
// keyboard, the mouse and the joystick; translates an input event into the list of actions it
// triggers and tells whether an action is held.
#pragma once

#include "Sonido/ConjuntoFlags.h"
#include "Sonido/EventoInput.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kNumAccionesInput = 207;
constexpr int kAccionInputNinguna = 255;

// Action number of a name (without regard to case); 255 when absent.
int FindAccionInput(const char* nombre);
// The same for the file reader: clears the error word.
int FindAccionInputEx(const char* nombre, const char* fuente, int& error);
const char* GetNombreAccionInput(int accion);

// One binding as the mapping file writes it: an action name and its key names ("KEY_SHIFT").
struct EntradaMapeo {
    std::string accion;
    std::vector<std::string> teclas;
};

// The actions one event triggered.
struct ListaAcciones {
    int32_t numAcciones = 0;
    int32_t acciones[20] = {};
};

class MapeadorInput {
public:
    enum { TECLADO = 0, JOY = 1, MOUSE = 2 };
    static constexpr int kNumTeclas = 139;
    static constexpr int kMaxAccionesTecla = 20;
    static constexpr int kMaxTeclasBinding = 3;
    static constexpr int kMaxExcluidas = 10;
    // The mapping the game ships, read when the player has no readable copy.
    static constexpr const char* kFicheroDatos = "DATA\\INTERFAZ\\MAPEADOINPUT.MSB";
    // Neither copy of the mapping file exists.
    static constexpr int kErrorSinFichero = 1;
    // The mapping file is not structured text or has no MAPEADO_JVKEYS section.
    static constexpr int kErrorFormato = 2;

    struct Tecla {
        uint32_t codigo = 0;
        std::string nombre;
        bool sinDisparo = false; // only works held, as part of a combination
        bool sinEstado = false;  // has no held state
        int32_t dispositivo = -1;
        int32_t indice = 0;
        int32_t numAcciones = 0;
        int32_t acciones[kMaxAccionesTecla] = {};
    };

    struct Binding {
        int32_t numTeclas = 0;
        int32_t teclas[kMaxTeclasBinding] = {}; // rows of the key table; the last one triggers
        std::vector<int32_t> excluidas;         // keys of longer bindings that contain this one
    };

    MapeadorInput();

    // Builds the tables and reads the mapping file (the player's copy first); 0 on success.
    int Carga();
    // Builds the tables from bindings already read; 0 on success.
    int CargaEntradas(const std::vector<EntradaMapeo>& entradas);
    // Reads a mapping file into the bindings: "OUTPUT\" followed by the name when it is there
    // and reads, else "DATA\INTERFAZ\" followed by the name.
    int LeeFichero(const char* nombre);
    // The MAPEADO_JVKEYS entries of one mapping file.
    static int LeeEntradas(const char* ruta, std::vector<EntradaMapeo>& entradas);
    bool IsCargado() const { return cargado_; }

    // True when the event triggered at least one action: the result is then {2049, index of the
    // frame's action list}.
    bool TraduceMensaje(const EventoInput& evento, EventoInput& resultado);
    bool IsAccionActiva(int accion) const;
    bool IsTeclaPulsada(uint32_t teclaVirtual) const { return teclado_.Test(teclaVirtual); }
    // True when a mapped event's list holds the action.
    bool IsAccionEnEvento(int accion, const EventoInput& evento) const;
    // The key names of the action's first binding, space separated, between quotes when asked.
    void GetTextoAccion(int accion, char* buffer, int tamano, bool comillas) const;

    // Start of a frame: the action lists handed out so far end.
    void ResetListas() { numListas_ = 0; }
    const ListaAcciones* GetListaAcciones(int indice) const;
    int GetNumListas() const { return numListas_; }

    // Copied from the input manager's sets every frame by the current state.
    ConjuntoFlags& GetTeclado() { return teclado_; }
    ConjuntoFlags& GetBotonesRaton() { return botonesRaton_; }

    const Tecla& GetTecla(int fila) const { return teclas_[size_t(fila)]; }
    int BuscaTecla(const char* nombre) const;
    const std::vector<Binding>& GetBindings(int accion) const { return acciones_[size_t(accion)]; }
    void Update() {}

private:
    void Prepara();
    bool TeclaPulsada(int fila) const;
    bool Combinacion(const Binding& b, int disparo) const;
    void CalculaExcluidas();
    int TeclaDeEvento(const EventoInput& e) const;

    bool cargado_ = false;
    std::vector<Tecla> teclas_;
    std::vector<std::vector<Binding>> acciones_;
    ConjuntoFlags teclado_;
    ConjuntoFlags botonesRaton_;
    std::vector<ListaAcciones> listas_;
    int numListas_ = 0;
};

// The 139 rows of the key table.
std::vector<MapeadorInput::Tecla> TablaTeclasMapeo();
