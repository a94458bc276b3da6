// The developer messages.
#include "Desarrollo/MensajesDesarrollo.h"

#include "Desarrollo/PasosDesarrollo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <cstdio>
#include <cstring>

namespace {

// Plays timed text lines on the world's entities and keeps the keys each token holds. Lee and
// LeeTexto load the lines through ValidaPalabras, Resuelve checks their names against the world,
// and Da plays those that are due through Juega. TECLAS lines only change pulsadas_, by way of
// Pulsa; Da then sends every held state, so keys last until a later line changes them. Juega and
// Resuelve index the words without checking their number, so they rely on the validation done at
// load.
constexpr size_t kMaxTokenMensaje = 31;

// Exit mode 1: on foot.
constexpr int32_t kModoSalidaAPie = 1;

// Each word with its index in Teclas. Index 4 has no word, so it stays 0.
const struct {
    const char* nombre;
    size_t byte;
} kTeclasMensaje[] = {{"IZQUIERDA", 0}, {"DERECHA", 1}, {"ADELANTE", 2}, {"ATRAS", 3}, {"RAPIDO", 5}, {"SUPER", 6}};

// The limit is inclusive: 31 bytes pass, 32 fail. The reason is written only on failure.
bool TokenValido(const std::string& t, std::string& motivo) {
    if (t.size() <= kMaxTokenMensaje) return true;
    motivo = "token too long: " + t;
    return false;
}

} // namespace

bool MensajesDesarrollo::LeeTeclas(const std::vector<std::string>& p, size_t desde, Teclas& teclas,
                                   std::string& motivo) {
    // Cleared first, so a line gives the whole new state and adds nothing to the old one: ADELANTE
    // RAPIDO yields 0,0,1,0,0,1,0.
    teclas = {};
    if (desde >= p.size()) {
        motivo = "TECLAS wants the keys held, or \"-\"";
        return false;
    }
    // The dash counts only when it stands alone, and leaves all bytes 0, which Pulsa takes as a
    // release. Next to other words it is an unknown key.
    if (p.size() == desde + 1 && p[desde] == "-") return true;
    for (size_t i = desde; i < p.size(); ++i) {
        bool conocida = false;
        for (const auto& t : kTeclasMensaje)
            if (p[i] == t.nombre) teclas[t.byte] = 1, conocida = true;
        if (!conocida) {
            motivo = "unknown key \"" + p[i] + "\"";
            return false;
        }
    }
    return true;
}

bool MensajesDesarrollo::ValidaPalabras(const std::vector<std::string>& p, std::string& motivo) {
    if (p.empty()) {
        motivo = "a line wants SUBE, BAJA, MENSAJE or TECLAS";
        return false;
    }
    const std::string& orden = p[0];
    if (orden == "SUBE") {
        if (p.size() != 3) {
            motivo = "SUBE wants TOKEN CONTAINER";
            return false;
        }
        return TokenValido(p[1], motivo) && TokenValido(p[2], motivo);
    }
    if (orden == "BAJA") {
        if (p.size() != 2) {
            motivo = "BAJA wants TOKEN";
            return false;
        }
        return TokenValido(p[1], motivo);
    }
    // The steps switch's message line, read and played the same way.
    if (orden == "MENSAJE") return PasosDesarrollo::ValidaPalabras(p, motivo);
    if (orden == "TECLAS") {
        if (p.size() < 3) {
            motivo = "TECLAS wants TOKEN and the keys held, or \"-\"";
            return false;
        }
        // The parsed keys are thrown away; only whether they can be read matters here.
        Teclas t;
        return TokenValido(p[1], motivo) && LeeTeclas(p, 2, t, motivo);
    }
    motivo = "unknown line \"" + orden + "\"";
    return false;
}

// Held keys are forgotten without telling the entities that held them.
void MensajesDesarrollo::Reinicia() {
    lineas_ = LineasTemporizadas();
    nombre_.clear();
    configurado_ = false;
    pulsadas_.clear();
}

bool MensajesDesarrollo::Lee(const std::string& ruta, std::string& error) {
    // Resetting before the read means a failed load leaves the object unconfigured, not still set
    // up from the previous file.
    Reinicia();
    if (!lineas_.Lee(ruta, ValidaPalabras, error)) return false;
    nombre_ = ruta;
    configurado_ = true;
    return true;
}

bool MensajesDesarrollo::LeeTexto(const std::string& nombre, const std::string& texto, std::string& error) {
    Reinicia();
    if (!lineas_.LeeTexto(nombre, texto, ValidaPalabras, error)) return false;
    nombre_ = nombre;
    configurado_ = true;
    return true;
}

bool MensajesDesarrollo::Resuelve(std::string& error) const {
    // Lines are taken from a copy, so lineas_ keeps them all for Da. INT32_MAX makes every tick
    // count as due.
    LineasTemporizadas copia = lineas_;
    for (const LineaTemporizada& l : copia.Toma(INT32_MAX)) {
        const std::vector<std::string>& p = l.palabras;
        std::string motivo;
        // Every kind of line names its entity in the second word; SUBE alone names another in the
        // third. The first name not found ends the check.
        if (!BuscaBicho(p[1].c_str()))
            motivo = "no entity " + p[1];
        else if (p[0] == "SUBE" && !BuscaBicho(p[2].c_str()))
            motivo = "no entity " + p[2];
        if (!motivo.empty()) {
            error = nombre_ + ":" + std::to_string(l.numero) + ": " + motivo;
            return false;
        }
    }
    return true;
}

// Replaces the token's state in place, so it keeps its position in the list. An all-zero state
// removes the entry, and does nothing for a token that holds no keys. The return right after the
// erase matters, because the iterator is no longer valid.
void MensajesDesarrollo::Pulsa(const std::string& token, const Teclas& teclas) {
    const bool suelta = teclas == Teclas{};
    for (auto it = pulsadas_.begin(); it != pulsadas_.end(); ++it) {
        if (it->first != token) continue;
        if (suelta)
            pulsadas_.erase(it);
        else
            it->second = teclas;
        return;
    }
    if (!suelta) pulsadas_.emplace_back(token, teclas);
}

void MensajesDesarrollo::SaltaAntesDe(int32_t tick) {
    // Nothing comes before tick 0, and leaving here also keeps the subtraction below from
    // overflowing. With tick 5 the lines up to 4 are taken and those of tick 5 stay for Da.
    if (tick <= 0) return;
    for (const LineaTemporizada& l : lineas_.Toma(tick - 1)) {
        if (l.palabras[0] != "TECLAS") continue;
        Teclas t;
        std::string motivo;
        if (LeeTeclas(l.palabras, 2, t, motivo)) Pulsa(l.palabras[1], t);
    }
}

bool MensajesDesarrollo::Juega(const LineaTemporizada& l, std::string& motivo) {
    const std::vector<std::string>& p = l.palabras;
    // Looked up again at play time, since an entity found by Resuelve may be gone by now.
    Bicho* b = BuscaBicho(p[1].c_str());
    if (!b) {
        motivo = "no entity " + p[1];
        return false;
    }
    if (p[0] == "SUBE") {
        Bicho* c = BuscaBicho(p[2].c_str());
        if (!c) {
            motivo = "no entity " + p[2];
            return false;
        }
        if (!b->interaccion || !b->interaccion->Start(c, false)) {
            motivo = p[1] + " cannot get into " + p[2];
            return false;
        }
        return true;
    }
    if (p[0] == "BAJA") {
        // Getting out needs a container to leave as well as an interaction that accepts the exit
        // mode.
        if (!b->dentroDe || !b->interaccion || !b->interaccion->SetModo(kModoSalidaAPie, false)) {
            motivo = p[1] + " cannot get out";
            return false;
        }
        return true;
    }
    if (p[0] == "MENSAJE") return PasosDesarrollo::Paso(p, true, motivo);
    Teclas t;
    if (!LeeTeclas(p, 2, t, motivo)) return false;
    // Only stored here; Da sends it once all the due lines are played.
    Pulsa(p[1], t);
    return true;
}

// Lines go before keys, so a TECLAS line already counts in its own tick. A held token whose entity
// is not found is skipped but stays listed, and gets its keys again if the entity turns up.
int32_t MensajesDesarrollo::Da(int32_t tick) {
    int32_t n = 0;
    for (const LineaTemporizada& l : lineas_.Toma(tick)) {
        std::string motivo;
        // A line that fails is reported and left out of the count, and the rest of the lines are
        // still played.
        if (!Juega(l, motivo)) {
            std::fprintf(stderr, "kstv2: %s:%d: line dropped: %s\n", nombre_.c_str(), l.numero, motivo.c_str());
            continue;
        }
        ++n;
    }
    // The vehicles read their keys anew every tick.
    for (auto& [token, teclas] : pulsadas_)
        if (Bicho* b = BuscaBicho(token.c_str()))
            b->NotifyEvento(kEventoTeclas, reinterpret_cast<intptr_t>(teclas.data()));
    return n;
}
