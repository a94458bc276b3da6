// The developer messages ("-Mensajes F"): lines played on the entities before the world tick they
// name.
//   TICK SUBE TOKEN CONTAINER   TOKEN gets into CONTAINER's compartment
//   TICK BAJA TOKEN             TOKEN gets out of the compartment it is in
//   TICK MENSAJE TOKEN N [w ...]
//                               message N to TOKEN with its data words, as the steps switch reads
//                               it (a word with a point is a float, else an integer)
//   TICK TECLAS TOKEN KEY...    the keys held on TOKEN from then on, sent before every tick:
//                               ADELANTE, ATRAS, IZQUIERDA, DERECHA, RAPIDO, SUPER; "-" lets go
#pragma once

#include "Desarrollo/LineasTemporizadas.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MensajesDesarrollo {
public:
    // The key bytes the wheeled vehicles read: left, right, forward, back, unused, fast, fastest.
    using Teclas = std::array<uint8_t, 7>;
    // The event that hands a vehicle its keys.
    static constexpr int32_t kEventoTeclas = 17;

    // The words after the tick: whether they read as a line of this switch, the reason when not.
    static bool ValidaPalabras(const std::vector<std::string>& p, std::string& motivo);
    // The keys of a TECLAS line's words (after the token); false on an unknown word.
    static bool LeeTeclas(const std::vector<std::string>& p, size_t desde, Teclas& teclas, std::string& motivo);

    bool Lee(const std::string& ruta, std::string& error);
    bool LeeTexto(const std::string& nombre, const std::string& texto, std::string& error);
    void Reinicia();
    bool IsConfigurado() const { return configurado_; }

    // Every name against the loaded world; false with "FILE:LINE: reason".
    bool Resuelve(std::string& error) const;
    // A loaded game has played the lines before its tick: they are dropped, but the keys they
    // left held stay held.
    void SaltaAntesDe(int32_t tick);
    // Plays the lines due by that tick, then sends the held keys; the number of lines played. A
    // line that cannot be played now is named on the error output and dropped.
    int32_t Da(int32_t tick);

    // The keys held now, by token in the order first held.
    const std::vector<std::pair<std::string, Teclas>>& GetTeclasPulsadas() const { return pulsadas_; }

private:
    void Pulsa(const std::string& token, const Teclas& teclas);
    bool Juega(const LineaTemporizada& l, std::string& motivo);

    LineasTemporizadas lineas_;
    std::string nombre_;
    bool configurado_ = false;
    std::vector<std::pair<std::string, Teclas>> pulsadas_;
};
