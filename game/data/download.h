#pragma once
// A small download library over the engine's web requests.
//
// A Download wraps one request for one address with a priority, an optional time-out and
// init, cancel, progress, error and completion events. A DownloadQueue groups downloads and
// reports their joint progress and completion. The DownloadManager, a persistent component made
// on first use, holds a main queue and any added queues, chooses which waiting download starts
// next, and runs every download's routine. Every request to schedule (a download or a queue
// added, a download wound up) starts at most one waiting download; nothing is retried.
//
// Ownership: downloads and queues are shared objects (make them with std::make_shared); the
// caller, its queue and the running routine each hold one. Cancel() raises OnCancel once and
// then nothing else of that download fires; a handler bound to a component owner
// (event.Add(owner, ...)) is skipped once that owner is destroyed, so a cancelled or failed
// download never calls into a destroyed owner. A download that failed or was cancelled counts as
// finished for its queue: the queue completes once each of its downloads succeeded, failed or
// was cancelled (IsDone stays reserved for success).
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/net/web_request.h"
#include "engine/routine/mono_behaviour.h"

namespace game {

class DownloadManager;

class Download : public std::enable_shared_from_this<Download> {
 public:
  enum class PriorityType { High = 0, Normal = 1 };
  static const std::vector<std::string>& Protocols();

  explicit Download(std::string uri = {}, PriorityType priority = PriorityType::Normal);
  virtual ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  PriorityType Priority() const { return priority_; }
  const std::string& Uri() const { return uri_; }
  const std::string& Url() const { return uri_; }
  int Timeout() const { return timeout_; }
  void SetTimeout(int seconds) { timeout_ = seconds; }
  bool Started() const { return started_; }
  bool IsDone() const { return isDone_; }
  // Succeeded, failed (error, time-out, invalid address) or cancelled.
  bool Finished() const { return finished_; }

  float Progress() const;
  std::string Error() const;
  const engine::HeaderMap* ResponseHeaders() const;
  // The body received so far by a buffering request; empty without one.
  std::string Bytes() const;
  std::uint64_t Size() const;
  bool TimeoutExpired() const { return currentTime_ > static_cast<float>(timeout_); }

  virtual void Initialize(std::string uri, PriorityType priority);
  // Queued through the manager, or at once with skipQueue.
  virtual void Start(bool skipQueue = false);
  virtual bool IsDownloading() const;
  bool CheckTimeout() const;
  bool IsValidUri() const;
  void Cancel();
  virtual void Dispose();

  // Handler types of the events: (sender), (sender, progress 0..1), (sender, error message).
  using InitHandler = engine::Event<Download*>::Handler;
  using CancelHandler = engine::Event<Download*>::Handler;
  using CancelHanlder = CancelHandler;
  using ProgressHandler = engine::Event<Download*, float>::Handler;
  using ErrorHandler = engine::Event<Download*, const std::string&>::Handler;
  using CompleteHandler = engine::Event<Download*>::Handler;

  engine::Event<Download*> OnInit;
  engine::Event<Download*> OnCancel;
  engine::Event<Download*, float> OnProgress;
  engine::Event<Download*, const std::string&> OnError;
  engine::Event<Download*> OnCompleted;

 protected:
  virtual void BuildRequest();
  virtual void StartDownload();
  virtual void PreprocessDownload() {}
  virtual void DownloadInit();
  virtual void DownloadCancel();
  virtual void DownloadProgress();
  virtual void DownloadError();
  virtual void DownloadCompleted();

  std::unique_ptr<engine::WebRequest> request_;

 private:
  friend class DownloadManager;
  engine::Routine Run();
  void Finish() { finished_ = true; }

  int id_ = 0;
  PriorityType priority_ = PriorityType::Normal;
  std::string uri_;
  int timeout_ = 0;
  float currentTime_ = 0.0f;
  bool started_ = false;
  bool isDone_ = false;
  bool finished_ = false;
  bool disposed_ = false;
  engine::RoutineHandle routine_;
  engine::Ref<DownloadManager> host_;
};

class DownloadQueue : public std::enable_shared_from_this<DownloadQueue> {
 public:
  enum class PriorityType { High = 0, Normal = 1 };

  explicit DownloadQueue(PriorityType priority = PriorityType::Normal) : priority_(priority) {}
  virtual ~DownloadQueue() = default;
  DownloadQueue(const DownloadQueue&) = delete;
  DownloadQueue& operator=(const DownloadQueue&) = delete;

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  PriorityType Priority() const { return priority_; }
  float Progress() const { return progress_; }
  bool Started() const { return started_; }
  const std::vector<std::shared_ptr<Download>>& Downloads() const { return queue_; }

  std::vector<std::shared_ptr<Download>> ActiveDownloads() const;
  // Neither started nor finished.
  std::vector<std::shared_ptr<Download>> PendingDownloads() const;
  std::vector<std::shared_ptr<Download>> FinishedDownloads() const;
  // Not finished yet (started or not).
  int PendingDownloadCount() const;
  // Succeeded.
  int DownloadedCount() const;
  int FinishedCount() const;
  int DownloadCount() const { return static_cast<int>(queue_.size()); }
  // Every download finished.
  bool IsDone() const { return FinishedCount() == DownloadCount(); }

  void AddDownload(std::shared_ptr<Download> download);
  void AddDownloadRange(const std::vector<std::shared_ptr<Download>>& downloads);
  // Hands the queue to the manager.
  void Start();
  // Starts the first waiting download, by priority then id; nothing when there is none.
  void Advance();
  void StartDownload(const std::shared_ptr<Download>& download);
  void Cancel();
  virtual void Dispose();

  using QueueItemInitHandler = engine::Event<DownloadQueue*, Download*>::Handler;
  using QueueItemDownloadHandler = engine::Event<DownloadQueue*, Download*>::Handler;
  using QueueProgressHandler = engine::Event<DownloadQueue*, Download*, float>::Handler;
  using QueueErrorHandler = engine::Event<DownloadQueue*, Download*, const std::string&>::Handler;
  using QueueCancelHandler = engine::Event<DownloadQueue*>::Handler;
  using QueueCompleteHandler = engine::Event<DownloadQueue*>::Handler;

  engine::Event<DownloadQueue*, Download*> OnItemInit;
  engine::Event<DownloadQueue*, Download*> OnItemDownloaded;
  engine::Event<DownloadQueue*, Download*, float> OnQueueProgress;
  engine::Event<DownloadQueue*, Download*, const std::string&> OnQueueError;
  engine::Event<DownloadQueue*> OnQueueCancel;
  engine::Event<DownloadQueue*> OnQueueCompleted;

 private:
  struct Subscription {
    std::weak_ptr<Download> download;
    engine::EventToken init, progress, error, completed, cancel;
  };
  void Unsubscribe(Download* download);
  void ItemFinished(Download* download);

  int currentDownloadIndex_ = 0;
  int id_ = 0;
  PriorityType priority_;
  float progress_ = 0.0f;
  bool started_ = false;
  std::vector<std::shared_ptr<Download>> queue_;
  std::vector<Subscription> subscriptions_;
};

class DownloadManager : public engine::MonoBehaviour {
 public:
  // The live manager, made (on a persistent "DownloadManager" object) when there is none.
  static DownloadManager& Instance();
  bool IsDestroying() const { return isDestroying_; }

  int CurrentDownloads() const { return downloadCount_; }
  int QueuedDownloads() const;
  const std::shared_ptr<DownloadQueue>& MainQueue() const { return mainQueue_; }
  const std::vector<std::shared_ptr<DownloadQueue>>& Queues() const { return queues_; }

  void AddDownload(std::shared_ptr<Download> download);
  void AddQueue(std::shared_ptr<DownloadQueue> queue);
  void RemoveQueue(const std::shared_ptr<DownloadQueue>& queue);
  void CheckNextDownload();

  // Three-way comparisons by priority value (High first) and by id, for sorting queues and
  // downloads; waiting work is chosen by priority, then id.
  static std::strong_ordering SortQueueByPriority(const DownloadQueue& a, const DownloadQueue& b);
  static std::strong_ordering SortQueueById(const DownloadQueue& a, const DownloadQueue& b);
  static std::strong_ordering SortDownloadByPriority(const Download& a, const Download& b);
  static std::strong_ordering SortDownloadById(const Download& a, const Download& b);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct QueueWatch {
    DownloadQueue* queue;
    engine::EventToken init, downloaded, completed;
  };
  void Init();
  void WatchQueue(const std::shared_ptr<DownloadQueue>& queue, bool main);
  void Unwatch(DownloadQueue* queue);
  void QueueCompleted(DownloadQueue* queue);
  engine::Routine WindUp(std::shared_ptr<DownloadQueue> queue);

  bool isDestroying_ = false;
  int currentQueueIndex_ = 0;
  int downloadCount_ = 0;
  std::vector<std::shared_ptr<DownloadQueue>> queues_;
  std::vector<QueueWatch> watches_;
  std::shared_ptr<DownloadQueue> mainQueue_;
};

}  // namespace game
