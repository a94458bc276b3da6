// The developer steps ("-Pasos F"): timed lines that act on the mission before the world tick
// they are due at:
//   TICK IR TOKEN x y z ESC               the squad member walks there (its player unit)
//   TICK EVENTO CODE                      the mission event (a number, or a name of up to 4 letters)
//   TICK MENSAJE TOKEN N [w ...]          message N (0..1023) to the entity, the words its data
//                                         (a word with a point a float, none: no data); the
//                                         knock-outs 146 and 257 take their one word, the ticks,
//                                         as the value itself
//   TICK MENSAJEPOS TOKEN N x y z ESC [x y z ESC]
//                                         message N with a world point (one point) or a pair of
//                                         points as its data, each on its floor polygon there
//   TICK TELEPORTA TOKEN x y z ESC [deg]  the entity moved there at once
//   TICK MATA TOKEN                       the entity killed as a mission script kills it
//   TICK VISTA TOKEN                      the world's creature pass points at it; view cones shown
#pragma once

#include "Desarrollo/LineasTemporizadas.h"

#include <cstdint>
#include <string>
#include <vector>

class PasosDesarrollo {
public:
    static constexpr int32_t kMaxCodigoMensaje = 1023;
    static constexpr size_t kMaxPalabrasMensaje = 16;

    // The words after the tick: whether they read as a step; the reason when not.
    static bool ValidaPalabras(const std::vector<std::string>& p, std::string& motivo);

    bool Lee(const std::string& ruta, std::string& error);
    bool LeeTexto(const std::string& nombre, const std::string& texto, std::string& error);
    void Reinicia();
    bool IsConfigurado() const { return configurado_; }

    // Every line's names and points against the loaded world; false with "FILE:LINE: reason".
    bool Resuelve(std::string& error) const;
    void SaltaAntesDe(int32_t tick) { lineas_.SaltaAntesDe(tick); }
    // Carries out the steps due by that tick; the number done. One whose names have gone since
    // is named on the error output and dropped.
    int32_t Da(int32_t tick);

    // The value a MENSAJE line "TICK MENSAJE TOKEN N [w ...]" (p from MENSAJE on) hands with code N:
    // the address of "datos", filled with the words, or 0 without words. A message that carries a
    // count of ticks (the knock-outs 146 and 257) gets its one integer word itself.
    static intptr_t DatoMensaje(const std::vector<std::string>& p, uint32_t (&datos)[kMaxPalabrasMensaje]);

    // One step against the world now: false with the reason when a name or point is not there.
    // With "ejecuta" false it is only checked.
    static bool Paso(const std::vector<std::string>& p, bool ejecuta, std::string& motivo);

private:
    LineasTemporizadas lineas_;
    std::string nombre_;
    bool configurado_ = false;
};
