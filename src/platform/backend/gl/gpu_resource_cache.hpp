#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

class Texture;

// A mesh on the GPU: its vertex array (positions, normals, uvs, colours at locations 0-3; the
// per-instance attributes at 4-10 are enabled with a divisor, their pointers set per draw).
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    BoundingBox bounds;    // in the mesh's own space
    std::uint64_t id = 0;  // new for every upload, unlike the address, which a later upload may reuse
    // The uploaded contents, kept on the CPU for merging meshes (GpuResourceCache::kVertexFloats a
    // vertex); null in a merged mesh.
    const float* vertices = nullptr;
    std::size_t vertexCount = 0;
    const std::uint32_t* indices = nullptr;
};

// Meshes and textures uploaded once and kept while they are in use. An entry is uploaded again
// when its model's version changes, and dropped once the model is gone (the key is the model's
// address, so a new model at an old address is noticed through the expired owner).
//
// Meshes with the same contents share one upload: content code makes a fresh mesh for every
// wheel and tree, and sharing lets the renderer draw all of them in one instanced call. Small
// textures with the same contents share one too (a copied character's fur), for the same reason.
class GpuResourceCache {
  public:
    // Attribute locations of the per-instance data, for the renderers that fill it.
    static constexpr GLuint kInstanceModel = 4;  // four columns: 4..7
    static constexpr GLuint kInstanceColor = 8;
    static constexpr GLuint kInstanceTexture = 9;    // scale xy, offset zw
    static constexpr GLuint kInstanceEmission = 10;  // rgb, w: flags
    static constexpr GLsizei kInstanceStride = 28 * sizeof(float);
    static constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

    // Points `gpu`'s vertex array at its buffers in the layout above.
    static void SetVertexLayout(const GlApi& gl, const GpuMesh& gpu);

    explicit GpuResourceCache(const GlApi& gl);
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;
    ~GpuResourceCache();

    // Null for a null or empty mesh.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
    // The plain white texture for a null one.
    GLuint Get(const std::shared_ptr<Texture>& texture, std::uint64_t frame);
    GLuint White() const { return white_; }

    // Drops entries whose model is gone; with `idleToo`, also those not used in this frame or the
    // one before (they are uploaded again on their next use).
    void Release(std::uint64_t frame, bool idleToo);

    std::size_t MeshCount() const { return meshes_.size(); }
    // Distinct mesh contents on the GPU.
    std::size_t GeometryCount() const { return geometries_.size(); }
    std::size_t TextureCount() const { return textures_.size(); }
    // Distinct textures on the GPU.
    std::size_t PictureCount() const { return pictures_.size(); }

  private:
    struct Geometry {
        GpuMesh gpu;
        std::uint64_t hash = 0;
        std::vector<float> vertices;  // kept to tell contents apart when their hashes agree
        std::vector<std::uint32_t> indices;
        int users = 0;
    };
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
        Geometry* geometry = nullptr;
    };
    struct Picture {
        GLuint id = 0;
        std::uint64_t hash = 0;  // 0: not shared (too large to keep a copy of)
        int width = 0;
        int height = 0;
        int filter = 0;
        int wrap = 0;
        std::vector<std::uint8_t> pixels;  // kept to tell contents apart when their hashes agree
        int users = 0;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
        Picture* picture = nullptr;
    };

    Geometry* Share(const Mesh& mesh);
    void Leave(Geometry* geometry);
    void Upload(Geometry& geometry);
    Picture* Share(const Texture& texture);
    void Leave(Picture* picture);
    void Upload(const Texture& texture, GLuint id);
    void Free(GpuMesh& gpu);

    const GlApi& gl_;
    GLuint white_ = 0;
    std::uint64_t uploads_ = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_multimap<std::uint64_t, std::unique_ptr<Geometry>> geometries_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_multimap<std::uint64_t, std::unique_ptr<Picture>> pictures_;
};

}  // namespace platform
