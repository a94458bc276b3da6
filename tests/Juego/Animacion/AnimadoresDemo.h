// A fixture for the registered animators over the demo's models: the engine's controller wrapped
// to record the starts, cross-fades, advances and blend steps asked of it.
#pragma once

#include "Juego/Animacion/ControladorRegistro.h"
#include "Juego/Animacion/DemoModelos.h"

#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "utils/DocumentoMsb.h"

#include "comun/StreamsGrabacion.h"

#include <memory>
#include <vector>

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
    ControladorRegistro* Carga(Animador& a, const char* ani) {
        EXPECT_EQ(a.Init("PRUEBA", NodoVacio(), 0, 1), 0);
        EXPECT_EQ(a.LoadRepresentacion(ani), 0);
        ControladorRegistro* c = contador.ultimo;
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

    FuenteRegistro contador{&fuente};
    std::vector<DocumentoMsb*> documentos;
};
