// A fixture for the registered animators over the demo's models: the engine's controller wrapped
// to record the starts, cross-fades, advances and blend steps asked of it.
#pragma once

#include "Juego/Animacion/DemoModelos.h"

#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "utils/DocumentoMsb.h"

#include "comun/StreamsGrabacion.h"

#include <memory>
#include <vector>

class ControladorContador : public ControladorModelo {
public:
    explicit ControladorContador(ControladorModelo* c) : real(c) {}
    std::unique_ptr<ControladorModelo> real;
    int32_t ticks = -1; // -1: the last start was direct
    bool sincronizada = false;
    float avance = 0.0f; // sum of the advances since the last Limpia
    int32_t avances = 0;
    int32_t pasosMezcla = 0;
    int32_t arranques = 0;

    void Limpia() {
        avance = 0.0f;
        avances = pasosMezcla = arranques = 0;
    }
    void SetGeometria(int32_t g) override { real->SetGeometria(g); }
    void SetGeometriaSombra(int32_t g) override { real->SetGeometriaSombra(g); }
    void SetAlias(int32_t a) override { real->SetAlias(a); }
    void SetFactorCorpulencia(float f) override { real->SetFactorCorpulencia(f); }
    void SetMascaraVisible(uint32_t a, uint32_t b) override { real->SetMascaraVisible(a, b); }
    void SetDireccionSombra(uint32_t a, float e) override { real->SetDireccionSombra(a, e); }
    void SetColorSombra(uint8_t r, uint8_t g, uint8_t b) override { real->SetColorSombra(r, g, b); }
    void SetParFloat(float a, float b) override { real->SetParFloat(a, b); }
    void SetCaja(bool a, const float e[12]) override { real->SetCaja(a, e); }
    void SetResalte(bool a, int32_t b, int32_t c, int32_t d, int32_t e) override { real->SetResalte(a, b, c, d, e); }
    void SetRemapMateriales(const int32_t* t, int32_t n) override { real->SetRemapMateriales(t, n); }
    int32_t GetAnimacion() const override { return real->GetAnimacion(); }
    float GetTiempo() const override { return real->GetTiempo(); }
    bool IsCiclica() const override { return real->IsCiclica(); }
    void SetAnimacion(int32_t a, float t, bool c) override { real->SetAnimacion(a, t, c); }
    int Play(int32_t a, float i, bool ad) override {
        ticks = -1;
        arranques++;
        return real->Play(a, i, ad);
    }
    int PlayTransicion(int32_t a, uint32_t t, bool s, float i, bool ad) override {
        ticks = int32_t(t);
        sincronizada = s;
        arranques++;
        return real->PlayTransicion(a, t, s, i, ad);
    }
    void AvanzaDelta(float d) override {
        avance += d;
        avances++;
        real->AvanzaDelta(d);
    }
    void PasoMezcla() override {
        pasosMezcla++;
        real->PasoMezcla();
    }
    void SetTiempo(float t) override { real->SetTiempo(t); }
    void SetFraccion(float f) override { real->SetFraccion(f); }
    bool IsAtras() const override { return real->IsAtras(); }
    int32_t GetNumFramesActual() const override { return real->GetNumFramesActual(); }
};

class FuenteContador : public FuenteModelos {
public:
    explicit FuenteContador(FuenteModelos* f) : real(f) {}
    FuenteModelos* real;
    ControladorContador* ultimo = nullptr;
    ModeloAnimacion* GetDatos(const char* f, bool e) override { return real->GetDatos(f, e); }
    ControladorModelo* CreaControlador(const char* f) override {
        ControladorModelo* c = real->CreaControlador(f);
        return c ? (ultimo = new ControladorContador(c)) : nullptr;
    }
};

class AnimadoresDemo : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetFuenteModelos(&contador);
        SetGestorRepresentaciones(&gestor);
    }
    void TearDown() override {
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // An empty ANIMADOR node.
    NodoMsb* NodoVacio() {
        DocumentoMsb* d = parser.ParseTexto("[ ]", nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    // A representation over one of the demo's models with these SEC records.
    void EscribeSecs(const std::string& fichero, const std::string& modelo, const std::string& secs) {
        EscribeAni(fichero, "[ .REPRESENTACIONES ( [ .FIGRAF \"" + modelo +
                                "\" .FILTRO NINGUNO .BAJO_DETALLE 0 .LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( " +
                                secs + " ) ] ) ] ) ]\n");
    }
    // Loads the animator without a scene on the representation; the counter is its controller's.
    ControladorContador* Carga(Animador& a, const char* ani) {
        EXPECT_EQ(a.Init("PRUEBA", NodoVacio(), 0, 1), 0);
        EXPECT_EQ(a.LoadRepresentacion(ani), 0);
        ControladorContador* c = contador.ultimo;
        if (c) c->Limpia();
        return c;
    }
    std::vector<uint8_t> Graba(Animador& a) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(a.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // One model update at (x, y) facing "angulo".
    static void Paso(Animador& a, float x, float y, uint32_t angulo = 0) {
        const float p[3] = {x, y, 0.0f};
        a.UpdateModelo(angulo, p, nullptr);
    }

    FuenteContador contador{&fuente};
    std::vector<DocumentoMsb*> documentos;
};
