// The developer dialogs that list something of the running program and start an action on the
// chosen row (the campaign missions, the world's characters and its entes), and the typed
// variables with a live editor for each.
#pragma once

#include "Desarrollo/ObjetoWin.h"

#include <cstdint>
#include <string>
#include <vector>

// Control ids of the list dialogs' templates.
enum : int32_t {
    IDC_LISTA_MISIONES = 1178,
    IDC_ARRANCAR = 1105,
    IDC_LISTA_BICHOS = 1226,
    IDC_DEBUG = 1225,
    IDC_VISIBLES = 1252,
    IDC_CHOCABLES = 1253,
    IDC_OCLUSORES = 1254,
    IDC_SELECCIONABLES = 1255,
    IDC_ESQUIVABLE = 1256,
    IDC_EJECUTABLE = 1257,
    IDC_TOTAL_BICHOS = 1304,
    IDC_INTENDENCIA = 1052,
    IDC_LISTA_ENTES = 1074,
    IDC_LISTA_ROLLING = 1257,
    IDC_DIR_CAPTURAS = 1258,
    IDC_CAMBIA_CAPTURAS = 1259,
    IDC_VER_CURSOR = 1025,
    IDC_SIN_TERMINAL = 1280,
    IDC_INFO_DEBUG = 1026,
    IDC_FICHERO_REC = 1260,
    IDC_CAMBIA_FICHERO_REC = 1261,
    IDC_VER_TERMINAL_REC = 1247,
    IDC_INFO_DEBUG_REC = 1248,
    IDC_CONTINUA_QUICK = 1106,
};

// The templates of the developer dialogs; registering them again changes nothing.
void RegistraPlantillasDesarrollo();

// The recorded rolling demos in the output folder, to play.
class D_ROLLING : public DialogoWin {
public:
    ~D_ROLLING() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int Open();
    void Play();
};

// The missions under DATA\MISIONES, to record a rolling demo of.
class D_ROLLINGREC : public DialogoWin {
public:
    ~D_ROLLINGREC() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int Open();
    void Rec();
};

class D_MISIONES : public DialogoWin {
public:
    ~D_MISIONES() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    // 0 when the dialog opened and was filled, 1 when it could not be made.
    int Open();
};

class D_BICHOS : public DialogoWin {
public:
    ~D_BICHOS() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int Open();
    // Rebuilds the filter from the boxes and lists the characters whose list flags hold all of it.
    void Rellena();
    uint32_t GetMascara() const { return mascara_; }
    // The character of the selected row, found by its token; null without a selection or a world.
    class Bicho* BuscaSeleccionado();

private:
    uint32_t mascara_ = 0;
};

class D_ENTES : public DialogoWin {
public:
    ~D_ENTES() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int Open();
    // The ente of the selected row, walked to by its index; null without a selection or a world.
    class Ente* BuscaSeleccionado();
};

// One row of the variables dialog: the variable, found again by name, and its controls.
struct FilaVariable {
    std::string nombre;
    int32_t idValor = 0xFFFF; // the track bar, check box or edit box; 0xFFFF for a type with none
    int32_t idNombre = 0, idTextoValor = 0, idRango = 0;
    // Track-bar steps per unit: 100 for a float (10, 1, 0.1... when its limits would not fit 16
    // bits), 1 for an integer (0.1, 0.01... likewise).
    double escala = 1.0;
};

class D_VARIABLES : public DialogoWin {
public:
    static constexpr int32_t kPrimerId = 1000;
    static constexpr size_t kMaxCadena = 5000;

    ~D_VARIABLES() override;
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int64_t OnMessage(uint32_t mensaje, uint64_t wParam, int64_t lParam) override;
    // The variables into the controls; the controls into the variables.
    void Apply() override;
    void Sincroniza() override;
    int Open();

    const std::vector<FilaVariable>& GetFilasVariables() const { return filas_; }
    int32_t GetIdGuardar() const { return idGuardar_; }
    // The steps per unit that keep both limits within 16 bits, from "base" down by tens.
    static double EscalaBarra(double minimo, double maximo, double base);

private:
    // Makes one child control with the next id; its id.
    int32_t Hijo(TipoControl tipo, int16_t x, int16_t y, int16_t w, int16_t h);
    void Construye();

    int32_t siguienteId_ = kPrimerId;
    std::vector<FilaVariable> filas_;
    int derecha_ = -1, abajo_ = -1;
    int32_t idGuardar_ = 0;
};

// The main window is in full screen.
bool IsPantallaCompleta();

// Each opener does nothing while the main window is full screen, focuses the dialog when it is
// already open, and otherwise opens a new one.
void AbreDialogoRolling();
void AbreDialogoRollingRec();
void AbreDialogoMisiones();
void AbreDialogoBichos();
void AbreDialogoEntes();
// The developer panel's button opens it even in full screen.
void AbreDialogoVariables(bool aunEnPantallaCompleta = false);
