// The enemy soldier's phase table and the phase change of his actions.
#include "Juego/Soldados/FasesAleman.h"

#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace fases_aleman {

// Holds one row per action phase, indexed by the phase number itself, and applies the row when a
// soldier changes phase. The change stores the number, switches the stimuli back on, then takes
// from the row the senses' threshold, the kinds to switch off and what the watcher does with the
// view. Rows are found by position alone: the numbers in the row comments are not checked by
// anything, so a row put in or taken out in the middle shifts the later phases onto the wrong
// settings. The actions' own files use the same numbers for their phases.
constexpr int8_t B = kVistaBarrer;
// Rows with R make SetFase call ResetVista on the watcher; they are the rows that drop whatever
// view the phase before had set up.
constexpr int8_t R = kVistaReset;
constexpr int8_t I = kVistaIgual;

// Phases 0, 111 and 133 belong to no phase change: they leave the watcher alone, let every
// stimulus through and switch none off.
constexpr FilaFaseAleman kFases[kNumFasesAleman] = {
    {I, 0, {}},               // 0 none
    {R, 8, {}},               // 1 attack
    {B, 30, {}},              // 2
    {R, 39, {38, 35, 36}},    // 3
    {B, 30, {}},              // 4
    {R, 8, {}},               // 5
    {B, 30, {}},              // 6
    {R, 30, {}},              // 7
    {B, 30, {}},              // 8
    {B, 30, {}},              // 9
    {R, 31, {}},              // 10 sighting
    {R, 31, {}},              // 11
    {R, 31, {}},              // 12
    {R, 31, {}},              // 13
    {B, 31, {}},              // 14
    {R, 8, {}},               // 15 sniper shot
    {R, 8, {}},               // 16
    {R, 8, {}},               // 17
    {R, 8, {}},               // 18
    {R, 8, {}},               // 19
    {R, 0, {}},               // 20 looking at a target
    {R, 0, {}},               // 21
    {B, 31, {31}},            // 22 freeing a comrade
    {R, 31, {31}},            // 23
    {B, 0, {31}},             // 24 looking at a body
    {R, 0, {31}},             // 25
    {R, 0, {31}},             // 26
    {B, 31, {31}},            // 27 body alarm
    {B, 31, {31}},            // 28
    {R, 31, {31}},            // 29
    {I, 31, {31}},            // 30
    {R, 31, {31}},            // 31
    {I, 31, {31}},            // 32
    {I, 31, {31, 30}},        // 33 watching a place
    {B, 31, {31}},            // 34
    {R, 31, {12}},            // 35 sniper post
    {B, 31, {12}},            // 36
    {R, 27, {13}},            // 37 grenade at a window
    {B, 27, {13}},            // 38
    {I, 27, {13}},            // 39
    {B, 27, {13}},            // 40
    {B, 27, {13}},            // 41
    {R, 27, {14, 3}},         // 42 grenade
    {R, 27, {14, 3}},         // 43
    {R, 27, {14, 3}},         // 44
    {I, 27, {14, 3}},         // 45
    {B, 27, {14, 3}},         // 46
    {B, 27, {13, 14, 3}},     // 47 throwing point
    {R, 27, {13, 14, 3}},     // 48
    {B, 27, {13, 14, 3}},     // 49
    {R, 41, {23, 6, 21, 22}}, // 50 search
    {R, 41, {23, 6, 21, 22}}, // 51
    {B, 41, {23, 6, 21, 22}}, // 52
    {R, 41, {23, 6, 21, 22}}, // 53
    {B, 0, {}},               // 54 search round an object
    {R, 0, {}},               // 55
    {R, 0, {}},               // 56
    {B, 39, {}},              // 57 search from a snapshot
    {R, 39, {}},              // 58
    {R, 39, {}},              // 59
    {R, 39, {}},              // 60
    {R, 34, {}},              // 61 knock on a wall
    {B, 34, {}},              // 62
    {B, 34, {}},              // 63
    {R, 34, {}},              // 64
    {R, 48, {}},              // 65 looking at a noise
    {R, 48, {}},              // 66
    {R, 43, {}},              // 67 kick
    {B, 43, {}},              // 68
    {R, 43, {}},              // 69
    {R, 43, {}},              // 70
    {R, 43, {}},              // 71
    {R, 38, {38}},            // 72 child's report
    {R, 38, {38}},            // 73
    {B, 38, {45}},            // 74 chat
    {R, 38, {45}},            // 75
    {B, 44, {44}},            // 76 second chat
    {R, 44, {44}},            // 77
    {B, 26, {26}},            // 78 going to a noise
    {R, 26, {26}},            // 79
    {R, 26, {26}},            // 80
    {B, 26, {}},              // 81 going to its source
    {R, 26, {}},              // 82
    {R, 26, {}},              // 83
    {R, 0, {}},               // 84 lookout
    {R, 0, {}},               // 85
    {R, 0, {}},               // 86
    {R, 48, {}},              // 87 keep looking
    {R, 47, {47}},            // 88 smoking
    {R, 47, {47}},            // 89
    {R, 47, {47}},            // 90
    {R, 47, {47}},            // 91
    {R, 0, {}},               // 92 taking the gun
    {R, 4, {4}},              // 93
    {R, 4, {4}},              // 94
    {B, 31, {}},              // 95 static weapon
    {B, 31, {}},              // 96
    {I, 31, {}},              // 97
    {I, 31, {}},              // 98
    {I, 31, {}},              // 99
    {B, 31, {}},              // 100
    {B, 31, {}},              // 101
    {B, 31, {}},              // 102
    {B, 31, {}},              // 103 point search
    {I, 31, {}},              // 104
    {B, 0, {}},               // 105 sleeper
    {I, 0, {}},               // 106
    {I, 0, {}},               // 107
    {B, 0, {}},               // 108
    {I, 0, {}},               // 109
    {I, 11, {}},              // 110 sighting delay
    {I, 0, {}},               // 111 none
    {I, 0, {}},               // 112 poison
    {I, 0, {}},               // 113
    {I, 0, {}},               // 114
    {I, 45, {}},              // 115
    {B, 41, {}},              // 116 telephone
    {R, 41, {}},              // 117
    {R, 41, {}},              // 118
    {R, 41, {}},              // 119
    {R, 41, {}},              // 120
    {I, 41, {}},              // 121
    {I, 41, {}},              // 122
    {R, 45, {}},              // 123 bottle
    {R, 45, {}},              // 124
    {R, 45, {}},              // 125
    {R, 45, {}},              // 126
    {I, 8, {}},               // 127 hitting
    {I, 18, {}},              // 128
    {I, 18, {}},              // 129
    {I, 18, {}},              // 130
    {I, 40, {}},              // 131
    {I, 8, {}},               // 132
    {I, 0, {}},               // 133 none
    {I, 8, {}},               // 134 brief alert
    {I, 8, {}},               // 135
    {R, 9, {}},               // 136 alarm
    {R, 9, {}},               // 137
    {R, 9, {}},               // 138
    {R, 9, {}},               // 139
    {R, 8, {}},               // 140 shouting
    {I, 37, {}},              // 141 fallen comrade
    {I, 0, {}},               // 142
    {I, 37, {}},              // 143
    {I, 37, {}},              // 144
    {I, 0, {}},               // 145 shrug
};

} // namespace fases_aleman

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. Callers have to test for null before reading a row.
const FilaFaseAleman* GetFilaFaseAleman(int32_t fase) {
    // Both ends are tested before the index is used: -1 and 146 give null, while 145 still gives
    // the last row.
    if (fase < 0 || fase >= kNumFasesAleman) return nullptr;
    return &fases_aleman::kFases[fase];
}

// An action that has something to undo in its old phase must do so before calling this, because
// the old number is overwritten on the first line and is not kept here.
void ComporAlemanScript::SetFase(int32_t nuevaFase) {
    // The number is stored even when it has no row. In that case the stimuli are still switched on
    // again and the motor flag is still updated, but threshold and watcher stay as they were.
    fase = nuevaFase;
    // This has to come before the row's own list is applied, or the switched-off kinds would pile
    // up from phase to phase. Going from 3 to 4, for example, kinds 38, 35 and 36 would stay off
    // although row 4 lists none.
    if (sentidos) sentidos->EnableAllEstimulos();
    if (const FilaFaseAleman* fila = GetFilaFaseAleman(nuevaFase)) {
        if (sentidos) {
            // The row names a stimulus kind, not a priority. Phase 15 holds 8, so the threshold
            // becomes whatever priority kind 8 has, and it follows along if that priority is
            // changed.
            sentidos->umbral = GetPrioridadEstimulo(fila->tipoUmbral);
            int32_t lista[6] = {};
            // Copies up to the first zero or five entries, whichever comes first. Row 42 gives 14,
            // 3, 0, 0, 0, 0. The list has six places so that a row using all five entries would
            // still end in a zero, and since zero ends the list, kind 0 cannot be switched off by
            // a row.
            for (int i = 0; i < 5 && fila->desactivados[i]; i++) lista[i] = fila->desactivados[i];
            sentidos->DisableEstimulos(lista);
        }
        if (vigilador) {
            // Phase 22 sweeps the view, 23 resets it and 33 does neither.
            if (fila->modoVista == kVistaBarrer)
                vigilador->Barrer();
            else if (fila->modoVista == kVistaReset)
                vigilador->ResetVista();
        }
    }
    // Runs for every phase number, with or without a row, and comes last so that the new phase is
    // already in place.
    ActualizaFlagMotor();
}
