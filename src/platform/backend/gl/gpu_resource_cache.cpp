/*
 * Turns meshes and textures into GL objects on request, with bookkeeping on two levels: one entry
 * per model address, pointing at a counted upload that several entries may share. Get refreshes an
 * entry that is new, orphaned or out of date, using Share to find or make the upload and Leave to
 * give up the old one. Release sweeps out entries and deletes, through Leave, the uploads that
 * lose their last user. `users` must equal the number of entries pointing at an upload. The GL
 * context must be current throughout, in the destructor too.
 */
#include "platform/backend/gl/gpu_resource_cache.hpp"

#include <vector>

#include "platform/render/mesh.hpp"
#include "platform/render/texture.hpp"

namespace platform {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;

// FNV-1a over raw bytes: equal contents give equal hashes on every run.
std::uint64_t HashBytes(std::uint64_t hash, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Passing one call's result as the next call's `hash` continues the same stream, so two
    // buffers hash as if joined end to end. An empty range returns `hash` unchanged.
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
    return hash;
}

// With a buffer bound to GL_ARRAY_BUFFER, VertexAttribPointer reads its pointer argument as a byte
// offset into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLint MinFilter(FilterMode filter) {
    switch (filter) {
        case FilterMode::Point:
            return GL_NEAREST;
        case FilterMode::Bilinear:
            return GL_LINEAR;
        case FilterMode::Trilinear:
            return GL_LINEAR_MIPMAP_LINEAR;
    }
    // Reached only by a value outside the enumerators.
    return GL_LINEAR;
}

GLint WrapMode(TextureWrapMode wrap) {
    switch (wrap) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

}  // namespace

// Makes the 1x1 white texture that stands for a null one. The filters must be set: GL's default
// minifying filter expects mipmaps, and with level 0 alone the texture would be incomplete.
GpuResourceCache::GpuResourceCache(const GlApi& gl) : gl_(gl) {
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResourceCache::~GpuResourceCache() {
    // Each upload is freed once whatever its `users` count, since the entries pointing at it go
    // away with the cache.
    for (auto& [hash, geometry] : geometries_) Free(geometry->gpu);
    for (auto& [hash, picture] : pictures_) gl_.DeleteTextures(1, &picture->id);
    gl_.DeleteTextures(1, &white_);
}

const GpuMesh* GpuResourceCache::Get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
    if (!mesh || mesh->Indices().empty()) return nullptr;
    auto [it, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // A dead owner means a new mesh now lives at the old one's address.
    if (added || entry.owner.expired() || entry.version != mesh->Version()) {
        // The caller holds `mesh` alive, so an unexpired owner at this address is this same mesh
        // and only its version can have changed.
        if (added || entry.owner.expired()) entry.owner = mesh;
        entry.version = mesh->Version();
        Geometry* previous = entry.geometry;
        // The new upload is taken before the old one is left. If the contents turn out equal,
        // `users` goes from 1 to 2 and back to 1 and nothing is uploaded; the other order would
        // delete the buffers and make them again.
        entry.geometry = Share(*mesh);
        Leave(previous);
    }
    entry.lastUse = frame;
    // Geometry lives behind a unique_ptr, so this pointer survives rehashing. It ends when the
    // last entry using the geometry leaves it, in Release or in a Get that sees a new version.
    return &entry.geometry->gpu;
}

GLuint GpuResourceCache::Get(const std::shared_ptr<Texture>& texture, std::uint64_t frame) {
    if (!texture) return white_;
    auto [it, added] = textures_.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    if (added || entry.owner.expired() || entry.version != texture->Version()) {
        if (added || entry.owner.expired()) entry.owner = texture;
        entry.version = texture->Version();
        Picture* previous = entry.picture;
        entry.picture = Share(*texture);
        Leave(previous);
    }
    entry.lastUse = frame;
    return entry.picture->id;
}

// Finds an upload with the same size, filter, wrap and pixels and adds a user, or makes one with a
// single user. Filter and wrap belong to the identity because GL stores them in the texture
// object.
GpuResourceCache::Picture* GpuResourceCache::Share(const Texture& texture) {
    // Copies are kept to compare contents: only small pictures, the procedural ones that repeat.
    constexpr std::size_t kLargestShared = 64 * 64 * 4;
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    const int filter = static_cast<int>(texture.Filter());
    const int wrap = static_cast<int>(texture.Wrap());
    std::uint64_t hash = 0;
    // The limit is 16384 bytes: a 64x64 RGBA picture is still shared, a 65x64 one (16640 bytes)
    // gets its own upload and keeps hash 0.
    if (pixels.size() <= kLargestShared) {
        const int header[4] = {texture.Width(), texture.Height(), filter, wrap};
        // Setting the lowest bit keeps a shareable hash from ever being 0, the mark of an unshared
        // picture. Hashes that become equal this way are told apart by the comparison below.
        hash = HashBytes(HashBytes(kFnvOffset, header, sizeof(header)), pixels.data(), pixels.size()) | 1;
        const auto [first, last] = pictures_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            Picture& known = *it->second;
            if (known.width == texture.Width() && known.height == texture.Height() &&
                known.filter == filter && known.wrap == wrap && known.pixels == pixels) {
                ++known.users;
                return &known;
            }
        }
    }
    auto picture = std::make_unique<Picture>();
    picture->hash = hash;
    picture->width = texture.Width();
    picture->height = texture.Height();
    picture->filter = filter;
    picture->wrap = wrap;
    if (hash != 0) picture->pixels = pixels;
    picture->users = 1;
    gl_.GenTextures(1, &picture->id);
    Upload(texture, picture->id);
    return pictures_.emplace(hash, std::move(picture))->second.get();
}

// Drops one user and deletes the texture with the last. The hash only narrows the search; the
// pointer picks the right record, which matters under key 0, where all the large pictures sit
// together.
void GpuResourceCache::Leave(Picture* picture) {
    if (picture == nullptr || --picture->users > 0) return;
    const auto [first, last] = pictures_.equal_range(picture->hash);
    for (auto it = first; it != last; ++it) {
        if (it->second.get() == picture) {
            gl_.DeleteTextures(1, &picture->id);
            pictures_.erase(it);
            return;
        }
    }
}

void GpuResourceCache::Release(std::uint64_t frame, bool idleToo) {
    // At frame 10 an entry last used in frame 9 stays (10 < 10 is false), while one from frame 8
    // goes (9 < 10).
    const auto idle = [frame, idleToo](std::uint64_t lastUse) { return idleToo && lastUse + 1 < frame; };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired() || idle(it->second.lastUse)) {
            Leave(it->second.geometry);
            // erase returns the next iterator; Leave comes first because it needs the pointer held
            // in the entry.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || idle(it->second.lastUse)) {
            Leave(it->second.picture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuResourceCache::Geometry* GpuResourceCache::Share(const Mesh& source) {
    // A mesh without normals is lit by smooth ones made here, as a player's engine would.
    const Mesh* mesh = &source;
    // Declared outside the `if` so that `mesh` can point at it until the end of the function.
    // Normals are made on this copy, leaving the caller's mesh and its version alone.
    Mesh withNormals;
    if (source.Normals().empty()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    const std::size_t count = mesh->VertexCount();
    std::vector<float> vertices(count * kVertexFloats);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &vertices[i * kVertexFloats];
        const Vec3& p = mesh->Positions()[i];
        const Vec3& n = mesh->Normals()[i];
        // Missing uvs become zero and missing colours white, so a mesh without them shares an
        // upload with one that spells out those values.
        const Vec2 uv = mesh->Uvs().empty() ? Vec2{0.0f} : mesh->Uvs()[i];
        const Color c = mesh->Colors().empty() ? colors::kWhite : mesh->Colors()[i];
        const float values[kVertexFloats] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy(std::begin(values), std::end(values), v);
    }
    const std::vector<std::uint32_t>& indices = mesh->Indices();
    const std::uint64_t hash =
        HashBytes(HashBytes(kFnvOffset, vertices.data(), vertices.size() * sizeof(float)), indices.data(),
                  indices.size() * sizeof(std::uint32_t));
    const auto [first, last] = geometries_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Geometry& known = *it->second;
        // Contents decide, not the hash. A NaN in the vertices never compares equal, so such a
        // mesh gets its own upload each time it is shared.
        if (known.indices == indices && known.vertices == vertices) {
            ++known.users;
            return &known;
        }
    }
    auto geometry = std::make_unique<Geometry>();
    geometry->hash = hash;
    geometry->vertices = std::move(vertices);
    geometry->indices = indices;
    geometry->users = 1;
    geometry->gpu.bounds = mesh->Bounds();
    Upload(*geometry);
    return geometries_.emplace(hash, std::move(geometry))->second.get();
}

void GpuResourceCache::Leave(Geometry* geometry) {
    if (geometry == nullptr || --geometry->users > 0) return;
    const auto [first, last] = geometries_.equal_range(geometry->hash);
    for (auto it = first; it != last; ++it) {
        if (it->second.get() == geometry) {
            Free(geometry->gpu);
            geometries_.erase(it);
            return;
        }
    }
}

// The vertex array records the buffers and offsets, so this is needed once per array, even if the
// buffers are later refilled. A vertex takes 48 bytes: position at 0, normal at 12, uv at 24,
// colour at 32.
void GpuResourceCache::SetVertexLayout(const GlApi& gl, const GpuMesh& gpu) {
    gl.BindVertexArray(gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    constexpr GLsizei stride = kVertexFloats * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(8 * sizeof(float)));
    for (GLuint location = kInstanceModel; location <= kInstanceEmission; ++location) {
        gl.EnableVertexAttribArray(location);
        // Divisor 1 advances these attributes once per instance instead of once per vertex.
        gl.VertexAttribDivisor(location, 1);
    }
    gl.BindVertexArray(0);
}

void GpuResourceCache::Upload(Geometry& geometry) {
    GpuMesh& gpu = geometry.gpu;
    gl_.GenVertexArrays(1, &gpu.vao);
    gl_.GenBuffers(1, &gpu.vbo);
    gl_.GenBuffers(1, &gpu.ebo);
    SetVertexLayout(gl_, gpu);
    // SetVertexLayout unbinds the vertex array, and the element buffer binding goes with it.
    // Binding the array again restores that binding for the index upload; the GL_ARRAY_BUFFER
    // binding is separate state and still names the vbo.
    gl_.BindVertexArray(gpu.vao);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(float)),
                   geometry.vertices.data(), GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                   geometry.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(geometry.indices.size());
    // Ids start at 1, so 0 never names an upload. MergedMesh compares them to notice changed
    // contents.
    gpu.id = ++uploads_;
    // Points into the Geometry's own vectors, which must not be resized while this GpuMesh is in
    // use.
    gpu.vertices = geometry.vertices.data();
    gpu.vertexCount = geometry.vertices.size() / kVertexFloats;
    gpu.indices = geometry.indices.data();
    gl_.BindVertexArray(0);
}

void GpuResourceCache::Upload(const Texture& texture, GLuint id) {
    gl_.BindTexture(GL_TEXTURE_2D, id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture.Pixels().data());
    const GLint minFilter = MinFilter(texture.Filter());
    // Mipmaps are built from level 0, so this has to follow TexImage2D.
    if (minFilter == GL_LINEAR_MIPMAP_LINEAR) gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // Magnification has no mipmap modes, so Trilinear falls back to GL_LINEAR here.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                      texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(texture.Wrap()));
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(texture.Wrap()));
}

void GpuResourceCache::Free(GpuMesh& gpu) {
    // Clearing the struct at the end makes a second call stop here.
    if (gpu.vao == 0) return;
    gl_.DeleteVertexArrays(1, &gpu.vao);
    gl_.DeleteBuffers(1, &gpu.vbo);
    gl_.DeleteBuffers(1, &gpu.ebo);
    gpu = GpuMesh{};
}

}  // namespace platform
