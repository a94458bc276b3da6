// The elements an in-mission briefing puts on the screen: marks, texts and sounds.
#pragma once

#include "Pantalla/Briefing/ComandosVisor.h"

#include <cstddef>
#include <cstdint>
#include <string>

class GEAreaDibujo;
class Bicho;

class ElementoBriefing {
public:
    enum Tipo : int32_t { MARCA = 0, TEXTO = 1, SONIDO = 2 };

    virtual ~ElementoBriefing() = default;
    virtual void Update() {}
    virtual void Draw(GEAreaDibujo&) {}
    virtual int32_t GetTipo() const = 0;
    // True when a sound has finished; marks and texts never finish.
    virtual bool IsTerminado() const { return false; }

    // A name keeps its first kMaxNombre characters; lookups cut theirs alike.
    static constexpr size_t kMaxNombre = 31;
    static std::string CortaNombre(const std::string& n) { return n.substr(0, kMaxNombre); }

    bool activo = true;
    std::string nombre; // at most kMaxNombre characters
};

// A red cross on a world point (or on an entity), drawn while the main viewer shows its scenario.
class TareaPos : public ElementoBriefing {
public:
    TareaPos(const float punto[3], int32_t escenario, Bicho* bicho);
    void Draw(GEAreaDibujo& area) override;
    int32_t GetTipo() const override { return MARCA; }
    // The point to mark now and its scenario; false when the entity is gone.
    bool GetPunto(float out[3], int32_t& esc) const;

    float punto[3] = {};
    int32_t escenario = -1;
    RefBichoBriefing bicho;
};

class TareaTexto : public ElementoBriefing {
public:
    explicit TareaTexto(const char* t) : texto(t ? t : "") {}
    void Draw(GEAreaDibujo& area) override;
    int32_t GetTipo() const override { return TEXTO; }

    std::string texto;
    uint16_t color = 0xF800;
    int32_t x = 40, y = 40;
};

// A sound file played as a stream: through the world's sound when looping, else the stream player.
class TareaStream : public ElementoBriefing {
public:
    TareaStream(const char* fichero, bool loop);
    ~TareaStream() override;
    TareaStream(const TareaStream&) = delete;
    TareaStream& operator=(const TareaStream&) = delete;
    int32_t GetTipo() const override { return SONIDO; }
    bool IsTerminado() const override;

    bool loop;
    int32_t stream = 0;
};
