// The behaviour base: what an entity carries to decide what it does. Twenty operations through
// which the entity, the world and the interface reach any behaviour, their defaults, and the
// opening of every behaviour's saved block.
#pragma once

#include <cstdint>

class Bicho;
class DatosEspecificos;
class DescFachada;
class NodoMsb;
class StreamGrabacion;

class Compor {
public:
    // Inactive, without owner.
    Compor() = default;
    virtual ~Compor() { DestroyBase(); }
    Compor(const Compor&) = delete;
    Compor& operator=(const Compor&) = delete;

    // Derived classes release what they own, then clear "activo".
    virtual void Libera() { activo = 0; }
    virtual void Update() {}
    virtual void Mensaje(int32_t evento, intptr_t parametro);
    // Releases through the table, then active without owner; 0. Derived readers call it first.
    virtual int Init(NodoMsb* parametros);
    // As Init without a description.
    virtual int Reset();
    // 1 and nothing changed when an owner is already set; else stores it, 0.
    virtual int SetBicho(Bicho* dueno);
    virtual void QuitaBicho() { bicho = nullptr; }
    virtual void PostCargaPartida() {}
    virtual void PostInit() {}
    virtual void OnTeleporta() {}
    virtual void AddPeso(int32_t gramos);
    virtual void RemovePeso(int32_t gramos);
    virtual void Desactiva() {}
    // The model part that shows the behaviour's weapon, in a 32-byte buffer; the base has none.
    virtual bool GetParteArma(char* parte);
    virtual const char* GetTextoAyuda() { return nullptr; }
    virtual char* GetNombreIcono(char* nombre);
    // An information text for the interface; the base has none and writes nothing.
    virtual bool GetTextoInfo(char* texto, int32_t tamano);
    // -1: not applicable.
    virtual int32_t GetMunicion() { return -1; }
    // The entity on the other side of a transfer this behaviour belongs to; none by default.
    virtual Bicho* GetBichoPareja() const { return nullptr; }
    // The facade a window or fence behaviour stands on; the base keeps none.
    virtual void SetFachada(DescFachada*) {}
    // The active byte and, when active, the owner as an entity reference. A failing owner
    // transfer leaves the behaviour inactive and gives 1.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // The destructor body that derived destructors end with.
    void DestroyBase() { activo = 0; }
    void ClearBicho() { bicho = nullptr; }
    // Called by derived Serializa operations when the owner transfer fails.
    void OnSerializado() {}

    Bicho* GetBicho() const { return bicho; }
    bool IsActivo() const { return activo != 0; }
    // The token of the entity whose description is being read, for the reader's error lines (the
    // owner is set only after Init); null when none.
    void SetTokenCarga(const char* token) { tokenCarga = token; }
    const char* GetTokenCarga() const { return tokenCarga ? tokenCarga : "?"; }
    // A key of the description whose value cannot be taken: its line names the entity being read,
    // the key, the value and why (for example "is outside 0..64"); gives 1, the failed Init.
    int FallaClave(const char* clave, long long valor, const char* porque) const;

protected:
    // The opening of a behaviour's saved block: a load starts from fields cleared by limpia, then
    // the base form. True when the behaviour's own part follows; false when the block ends here,
    // with what Serializa returns in resultado.
    template <class Limpia> bool AbreBloque(int grabar, StreamGrabacion* s, int& resultado, Limpia limpia) {
        resultado = 1;
        if (!s) return false;
        if (!grabar) limpia();
        if (Compor::Serializa(grabar, s)) return false;
        resultado = 0;
        return activo != 0;
    }
    // The bit of a door's or window's kind mask by which others' senses know it for one.
    static constexpr uint32_t kVisibleComoPaso = 0x40;
    // A door or window lets go of its owner: the owner's type when it points at datosTipo, its
    // flag word B, control bit 0x40 and the kind mask's passage bit. Nothing without an owner.
    void SueltaDuenoPaso(const DatosEspecificos* datosTipo);

    Bicho* bicho = nullptr;
    uint8_t activo = 0;
    const char* tokenCarga = nullptr;
};
