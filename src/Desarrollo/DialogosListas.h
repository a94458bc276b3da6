// The developer dialogs that list something of the running program and start an action on the
// chosen row: the campaign missions, the world's characters and its entes.
#pragma once

#include "Desarrollo/ObjetoWin.h"

#include <cstdint>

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
};

// The templates of the developer dialogs; registering them again changes nothing.
void RegistraPlantillasDesarrollo();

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

// Each opener does nothing while the main window is full screen, focuses the dialog when it is
// already open, and otherwise opens a new one.
void AbreDialogoMisiones();
void AbreDialogoBichos();
void AbreDialogoEntes();
