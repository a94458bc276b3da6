// The patrols a bench walks on the demo's quay: patrols of 7 (a sergeant and 3 rows of 2) and,
// for the rest, one single column, each on a round of two points.
#pragma once

#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "comun/JuegoInstalado.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstdio>
#include <vector>

// Divides a number of soldiers into patrols and loads each one from a small text composed here,
// into a mission with the single scenario A. The mission has to be loaded first, because each
// patrol names that scenario for its position and its route. Every failure returns early, and
// listo is true only when the loaded members add up to the total. The destructor then removes the
// patrols, the world and the documents, in that order.
struct Patrullas {
    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    std::vector<DocumentoMsb*> docs;
    std::vector<EntePatrulla*> patrullas;
    uint32_t miembros = 0;
    bool listo = false;

    explicit Patrullas(int total) {
        if (!juego.Ok()) return;
        g_Mundo = &mundo;
        DocumentoMsb* d = g_ParserMsb->ParseTexto(
            "[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO00.SEC\" ] ) ]", nullptr);
        if (!d) return;
        docs.push_back(d);
        if (mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\") != 0) return;
        for (int i = 0, quedan = total; quedan > 0; i++) {
            // A sergeant leads each patrol.
            const int columna = quedan >= 7 ? 3 : quedan - 1, columnas = quedan >= 7 ? 2 : 1;
            // A remainder of one would leave a sergeant with nobody behind, so the set-up stops
            // with listo false. A total of 20 gives patrols of 7, 7 and 6 (one column of 5), but
            // 50 gives seven full patrols and one soldier over.
            if (columna < 1) return;
            quedan -= columna * columnas + 1;
            // Five starting points to a row: patrol 7 gets x = 120 + 2 * 60 = 240 and y = 60 + 1 *
            // 40 = 100. Its round goes to y + 150 and back to the start.
            const int x = 120 + i % 5 * 60, y = 60 + i / 5 * 40;
            char texto[512];
            std::snprintf(texto, sizeof texto,
                          "[ .TOKEN P%d .NSOLDADOSCOLUMNA %d .NCOLUMNAS %d .ESC A .XYZ ( %d %d 0 ) .ANGULO 90 "
                          ".PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO P%d .RUTAS ( [ .NOMBRE P%d .TIPO LOOP "
                          ".ESCALAS ( ( IR_A_PUNTO [ .XYZ ( %d %d 0 ) .ESC A ] ) ( IR_A_PUNTO [ .XYZ ( %d %d 0 ) "
                          ".ESC A ] ) ) ] ) ] ] ]",
                          i, columna, columnas, x, y, i, i, x, y + 150, x, y);
            DocumentoMsb* e = g_ParserMsb->ParseTexto(texto, nullptr);
            if (!e) return;
            docs.push_back(e);
            auto* p = new EntePatrulla;
            // Listed before Load, so that the destructor also releases and deletes a patrol whose
            // load failed.
            patrullas.push_back(p);
            if (p->Load(e->GetRaiz()) != 0) return;
            miembros += p->GetNumMiembros();
            mundo.AplicaColas();
        }
        // A total of 0 skips the loop and counts as ready with no patrols.
        listo = miembros == uint32_t(total);
    }
    ~Patrullas() {
        for (EntePatrulla* p : patrullas) {
            p->Release();
            delete p;
        }
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    Patrullas(const Patrullas&) = delete;
    Patrullas& operator=(const Patrullas&) = delete;
};
