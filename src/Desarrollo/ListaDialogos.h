// The open developer dialogs and windows: the main loop offers them every message first, gives
// each one call a frame and deletes the closed ones a frame after they closed.
#pragma once

#include "Plataforma/Mensajes.h"

#include <string>
#include <vector>

class InformeDesarrollo;
class ObjetoWin;

class ListaDialogos {
public:
    ListaDialogos() = default;
    ~ListaDialogos();
    ListaDialogos(const ListaDialogos&) = delete;
    ListaDialogos& operator=(const ListaDialogos&) = delete;

    int GetEstado() const { return 0; }
    void Init();
    // The open object of that name, without regard to case; the last one listed wins.
    ObjetoWin* FindPorNombre(const char* nombre) const;
    // True when a dialog or window of this layer took the message.
    bool FiltraMensaje(const MensajeVentana& m);
    // Deletes the objects closed since the last call, calls Actualiza of the others, then draws
    // them on the developer window when it is open.
    void Update();
    void DestroyAll();
    // Gives the named dialog the focus when it is open.
    void MuestraDialogo(const char* nombre);

    // Called by the wrappers.
    void Anade(ObjetoWin* o);
    void PorBorrar(ObjetoWin* o);
    size_t GetNumAbiertos() const { return abiertos_.size(); }
    size_t GetNumPorBorrar() const { return porBorrar_.size(); }
    // Whether the object is still waiting to be deleted.
    bool IsPorBorrar(const ObjetoWin* o) const;

    // The test line "CONTROL NAME ID": that control of the open dialog NAME is clicked. The check
    // reads the words; running it needs the dialog open and the control there.
    static bool ValidaLineaControl(const std::vector<std::string>& palabras, std::string& motivo);
    bool EjecutaLineaControl(const std::vector<std::string>& palabras, std::string& motivo);
    // The report's lines: "DIALOGO NAME" per open dialog, then "FILA NAME text" per row of its lists,
    // then "OVERLAY V id" per overlay of the main viewer and "OVERLAY S id" per one of the screen.
    void Informe(InformeDesarrollo& informe) const;

private:
    std::vector<ObjetoWin*> abiertos_, porBorrar_;
    int recorriendo_ = 0;
};

extern ListaDialogos* g_ListaDialogos;
